/*
 * Records the child's parent, sibling index, local pose and name, then instantiates the template,
 * switches the copy off and applies those values to it.
 */
#include "game/foundation/apply/instantiate_in_place.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"

engine::SceneObject& InstantiateInPlaceOf(engine::SceneObject& child, const engine::Template& prefab) {
  engine::SceneObject* parent = child.parent();
  // Read before the copy joins the parent, so the index reflects only the siblings that stood
  // there already.
  const int siblingIndex = child.siblingIndex();
  const engine::Transform& oldPose = child.transform();
  const engine::Vec3 localPosition = oldPose.localPosition();
  const engine::Quat localRotation = oldPose.localRotation();
  const engine::Vec3 localScale = oldPose.localScale();
  std::string oldName = child.name();

  engine::SceneObject& copy = child.world().Instantiate(prefab, parent);
  copy.SetActive(false);
  copy.setName(std::move(oldName));
  copy.transform().SetLocalPositionAndRotation(localPosition, localRotation);
  copy.transform().setLocalScale(localScale);
  copy.setSiblingIndex(siblingIndex);
  return copy;
}
