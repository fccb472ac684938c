/*
 * Keeps the two ends of a binding both as object references and as hierarchy paths, and converts
 * between the two. UpdatePaths derives paths from the objects that are set, and RefreshReferences
 * finds missing objects again from their stored paths. Both measure against the reference object
 * passed in and use each end's own path mode, so the same reference object should be given to
 * both.
 */
#include "game/foundation/binder/binding_data.h"

#include <type_traits>

#include "engine/reflect/type_builder.h"
#include "game/foundation/binder/binding_paths.h"

namespace skate {

// Bindings live in a list that grows at run time; a move must keep the subscription it carries.
static_assert(std::is_nothrow_move_constructible_v<BindingData>);

SKATE_DEFINE_ENUM(BindingType, FieldToField, FieldToMethod, MethodToField, MethodToMethod, EventToMethod,
                  EventToField)
SKATE_DEFINE_ENUM(PathBindingMode, Relative, SceneAbsolute)

std::string BindingTypeName(BindingType type) {
  return engine::TypeOf<BindingType>()->EnumName(static_cast<int64_t>(type));
}

std::string PathModeName(PathBindingMode mode) {
  return engine::TypeOf<PathBindingMode>()->EnumName(static_cast<int64_t>(mode));
}

// An end without an object keeps its stored path, since that path is what RefreshReferences needs
// to find the object again.
void BindingData::UpdatePaths(const engine::SceneObject* referenceObject) {
  if (sourceObject) sourcePath = HierarchyPath(sourceObject.get(), referenceObject, sourcePathMode);
  if (targetObject) targetPath = HierarchyPath(targetObject.get(), referenceObject, targetPathMode);
}

// Only empty references are looked up; an object that is already set wins, even if its stored path
// now names another one.
void BindingData::RefreshReferences(engine::SceneObject* referenceObject) {
  if (!sourceObject && !sourcePath.empty())
    sourceObject = FindObjectByPath(sourcePath, referenceObject, sourcePathMode);
  if (!targetObject && !targetPath.empty())
    targetObject = FindObjectByPath(targetPath, referenceObject, targetPathMode);
}

// Setting the same object again returns early and leaves the paths as they were. Passing nullptr
// drops the object but keeps its old path, so a later RefreshReferences searches for that path
// again.
void BindingData::ReplaceSourceObject(engine::SceneObject* newSource, const engine::SceneObject* referenceObject) {
  if (sourceObject.get() == newSource) return;
  sourceObject = newSource;
  UpdatePaths(referenceObject);
}

void BindingData::ReplaceTargetObject(engine::SceneObject* newTarget, const engine::SceneObject* referenceObject) {
  if (targetObject.get() == newTarget) return;
  targetObject = newTarget;
  // Rewrites both paths, so the source path is also brought up to date if its object has moved.
  UpdatePaths(referenceObject);
}

// An end without an object reads "[Missing]", as in "FieldToField: Player.Health ->
// [Missing].Bar"; the paths then help to tell which object was meant.
std::string BindingData::Describe(bool withPaths) const {
  auto nameOf = [](const engine::Ref<engine::SceneObject>& o) { return o ? o->name() : std::string("[Missing]"); };
  std::string text = BindingTypeName(bindingType) + ": " + nameOf(sourceObject) + "." + sourceComponent + " -> " +
                     nameOf(targetObject) + "." + targetComponent;
  if (withPaths) {
    text += "\nSource Path (" + PathModeName(sourcePathMode) + "): " + sourcePath;
    text += "\nTarget Path (" + PathModeName(targetPathMode) + "): " + targetPath;
  }
  return text;
}

// Compares the same set of fields that Bind registers, so a new authored field has to be added in
// both places. Paths and references both count: two bindings to the same objects differ if one has
// an outdated path.
bool BindingData::SameAuthoredData(const BindingData& o) const {
  return isEnabled == o.isEnabled && sourceObject == o.sourceObject && sourcePath == o.sourcePath &&
         sourcePathMode == o.sourcePathMode && sourceComponent == o.sourceComponent && sourceField == o.sourceField &&
         sourceMethod == o.sourceMethod && sourceEvent == o.sourceEvent && targetObject == o.targetObject &&
         targetPath == o.targetPath && targetPathMode == o.targetPathMode && targetComponent == o.targetComponent &&
         targetField == o.targetField && targetMethod == o.targetMethod &&
         allowLossyConversions == o.allowLossyConversions && bindingType == o.bindingType;
}

void BindingData::Bind(engine::TypeBuilder<BindingData>& t) {
  t.Field("isEnabled", &BindingData::isEnabled);
  t.Field("sourceObject", &BindingData::sourceObject);
  t.Field("sourcePath", &BindingData::sourcePath);
  t.Field("sourcePathMode", &BindingData::sourcePathMode)
      .Tooltip("Path mode for source object: Relative or SceneAbsolute");
  t.Field("sourceComponent", &BindingData::sourceComponent);
  t.Field("sourceField", &BindingData::sourceField);
  t.Field("sourceMethod", &BindingData::sourceMethod);
  t.Field("sourceEvent", &BindingData::sourceEvent);
  t.Field("targetObject", &BindingData::targetObject);
  t.Field("targetPath", &BindingData::targetPath);
  t.Field("targetPathMode", &BindingData::targetPathMode)
      .Tooltip("Path mode for target object: Relative or SceneAbsolute");
  t.Field("targetComponent", &BindingData::targetComponent);
  t.Field("targetField", &BindingData::targetField);
  t.Field("targetMethod", &BindingData::targetMethod);
  t.Field("allowLossyConversions", &BindingData::allowLossyConversions)
      .Tooltip("Allow lossy conversions (e.g., float to int)");
  t.Field("bindingType", &BindingData::bindingType);
}

SKATE_REGISTER_TYPE(BindingData)

engine::Component* FindComponentByTypeName(const engine::SceneObject* object, std::string_view typeName) {
  if (!object) return nullptr;
  // A name known to the registry is looked up by type, and that result is final even when nothing
  // is found. Only an unregistered name is passed to the object as text.
  if (const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName)) return object->GetComponent(type);
  return object->GetComponent(typeName);
}

}  // namespace skate
