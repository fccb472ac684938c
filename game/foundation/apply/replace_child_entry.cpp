/*
 * Resolves a slash path to a child, instantiates a template beside it, carries over the chosen
 * properties and then destroys the child. The flags of the entry decide which of placement,
 * sibling position and name pass to the copy. Everything taken from the old child is read before
 * the copy is made, and the child is destroyed last.
 */
#include "game/foundation/apply/replace_child_entry.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

using engine::Log;

ReplaceChildEntry::ReplaceChildEntry(std::string childName_, engine::Template* prefab_)
    : prefab(prefab_), childName(std::move(childName_)) {}

// A missing root, template or target is logged as a warning and ends the call before anything in
// the scene has changed.
void ReplaceChildEntry::Execute(engine::Transform* root) const {
  if (!root) {
    Log::Warning("[ReplaceChildEntry] Root is null → skip");
    return;
  }
  if (!prefab) {
    Log::Warning("[ReplaceChildEntry] No prefab assigned → skip (" + childName + ")");
    return;
  }
  engine::SceneObject* oldChild = FindByChildPath(&root->sceneObject(), childName);
  if (!oldChild) {
    Log::Warning("[ReplaceChildEntry] ❌ Target not found: " + childName);
    return;
  }

  const std::string oldName = oldChild->name();
  engine::SceneObject* parent = oldChild->parent() ? oldChild->parent() : &root->sceneObject();
  const int siblingIndex = oldChild->siblingIndex();
  const engine::Transform& oldPose = oldChild->transform();
  const engine::Vec3 localPosition = oldPose.localPosition();
  const engine::Quat localRotation = oldPose.localRotation();
  const engine::Vec3 localScale = oldPose.localScale();

  engine::World& world = oldChild->world();
  engine::SceneObject& copy = world.Instantiate(*prefab, parent);
  // Either flag is enough; the copy keeps the template's own placement only when both are false.
  if (copyTransform || keepTransform) {
    copy.transform().SetLocalPositionAndRotation(localPosition, localRotation);
    copy.transform().setLocalScale(localScale);
  }
  if (matchSiblingIndex) copy.setSiblingIndex(siblingIndex);
  // With keepName true the old name wins whatever usePrefabName says. With both false the old name
  // is used as well, so the template's name needs keepName false and usePrefabName true.
  copy.setName(!keepName && usePrefabName ? prefab->name() : oldName);

  // Goes at the end of the frame; the copy already stands in its place.
  world.Destroy(oldChild);
  Log::Info(fmt::format("[ReplaceChildEntry] ✅ Replaced '{}' → '{}' (keepName={}, usePrefabName={})", oldName,
                        copy.name(), keepName ? "True" : "False", usePrefabName ? "True" : "False"));
}

// For "Body/Arm" the first pass looks up "Body" and cuts the rest to "Arm"; the second finds no
// slash, takes the whole rest and returns that child. A trailing slash, as in "Body/", leaves an
// empty last segment to look up.
engine::SceneObject* ReplaceChildEntry::FindByChildPath(engine::SceneObject* root, const std::string& path) {
  if (!root || path.empty()) return nullptr;
  engine::SceneObject* current = root;
  std::string_view rest = path;
  for (;;) {
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    current = current->FindChild(segment);
    if (!current) return nullptr;
    if (slash == std::string_view::npos) return current;
    rest.remove_prefix(slash + 1);
  }
}

std::string ReplaceChildEntry::ToString() const {
  return "ReplaceChildEntry(childName='" + childName + "', prefab='" + (prefab ? prefab->name() : "null") + "')";
}

void ReplaceChildEntry::Bind(engine::TypeBuilder<ReplaceChildEntry>& t) {
  t.Field("prefab", &ReplaceChildEntry::prefab);
  t.Field("childName", &ReplaceChildEntry::childName);
  t.Field("copyTransform", &ReplaceChildEntry::copyTransform);
  t.Field("matchSiblingIndex", &ReplaceChildEntry::matchSiblingIndex);
  t.Field("usePrefabName", &ReplaceChildEntry::usePrefabName);
  t.Field("targetGameObject", &ReplaceChildEntry::targetGameObject);
  t.Field("keepName", &ReplaceChildEntry::keepName);
  t.Field("keepTransform", &ReplaceChildEntry::keepTransform);
  t.Method("IsValid", &ReplaceChildEntry::IsValid);
}

SKATE_REGISTER_TYPE(ReplaceChildEntry)
