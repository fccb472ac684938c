#pragma once
// References into a template's hierarchy kept as paths, so that they can be resolved again on a
// spawned copy of it. Recording a reference is the configuration tools' work: at run time Set only
// clears one.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

class SerializableGameObjectReference : public engine::Record {
  SKATE_TYPE(SerializableGameObjectReference, engine::Record)

 public:
  // The object at the recorded path under `instanceRoot` (the root itself for an empty path).
  engine::SceneObject* Get(engine::SceneObject* instanceRoot) const;
  // Clears the reference when given nullptr; otherwise changes nothing at run time.
  void Set(engine::SceneObject* sceneObject);
  // The names from the top-level object down to `t`, joined with "/"; "NULL" for nullptr.
  static std::string GetFullPath(const engine::Transform* t);
  // The names from below `root` down to `target` ("" for the root itself); none, with a logged error,
  // when `root` is not an ancestor of `target`. Logs each step.
  static std::optional<std::string> GetRelativePath(const engine::Transform* target, const engine::Transform* root);

  static void Bind(engine::TypeBuilder<SerializableGameObjectReference>& t);

 private:
  engine::Ref<engine::SceneObject> prefabRoot;
  std::string hierarchyPath;
  engine::Ref<engine::SceneObject> cachedInstance;  // kept for the tools; not read here
};

class SerializableComponentReference : public engine::Record {
  SKATE_TYPE(SerializableComponentReference, engine::Record)

 public:
  // The component of the recorded type (by its full name) at the recorded position among that
  // object's components of the type, on the object at the recorded path; the first one when the
  // position is out of range; nullptr when there is none.
  engine::Component* Get(engine::SceneObject* instanceRoot) const;
  // Clears the reference when given nullptr; otherwise changes nothing at run time.
  void Set(engine::Component* sceneComponent);
  // The names from below `root` down to `target`; up to the top-level object when `root` is not an
  // ancestor. Not logged.
  static std::string GetRelativePath(const engine::Transform* target, const engine::Transform* root);

  static void Bind(engine::TypeBuilder<SerializableComponentReference>& t);

 private:
  engine::Ref<engine::SceneObject> prefabRoot;
  std::string hierarchyPath;
  std::string componentTypeName;
  int componentIndex = 0;
};
