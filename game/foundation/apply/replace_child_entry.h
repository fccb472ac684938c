#pragma once
// One authored child replacement: swap the child at a slash path under a root for a copy of a
// template, keeping (by default) its name, its local placement and its place among its siblings.

#include <string>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

class ReplaceChildEntry : public engine::Record {
  SKATE_TYPE(ReplaceChildEntry, engine::Record)

 public:
  engine::Ref<engine::Template> prefab;  // the template whose copy replaces the child
  std::string childName;                 // slash path of the child under the root
  bool copyTransform = true;             // give the copy the old child's local position, rotation and scale
  bool matchSiblingIndex = true;         // give the copy the old child's place among its siblings
  bool usePrefabName = false;            // name the copy after the template (only when keepName is false)
  engine::Ref<engine::SceneObject> targetGameObject;  // legacy, not read
  bool keepName = true;                               // keep the old child's name
  bool keepTransform = true;                          // same effect as copyTransform (either one copies)

  ReplaceChildEntry() = default;
  ReplaceChildEntry(std::string childName, engine::Template* prefab);

  bool IsValid() const { return prefab != nullptr && !childName.empty(); }
  void Execute(engine::Transform* root) const;
  // Descends one direct child by name per "/" segment (empty segments kept, so they match nothing);
  // nullptr as soon as a segment is missing, and for an empty path.
  static engine::SceneObject* FindByChildPath(engine::SceneObject* root, const std::string& path);

  // "ReplaceChildEntry(childName='...', prefab='...')", for validation messages.
  std::string ToString() const;

  static void Bind(engine::TypeBuilder<ReplaceChildEntry>& t);
};
