#pragma once
// One authored assignment: set this field of that component on that child to this value. It is kept
// as text (and as a path for object references) so that it survives in data assets and can be cloned
// per level. Applying it finds the child under a root by a slash path, finds or adds the component
// by its type name, converts the text to the field's declared type (or resolves the referenced object
// by path), writes the field by reflection, reads it back and refreshes the component.
//
// Every step logs under its bracketed step name; failures are logged and end in a false result or
// none, never in an exception to the caller. An application always ends: whatever fails, the entry
// is not left marked as applying, so every later apply runs again.

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/routine/routine.h"

class FieldApplyEntry : public engine::Record {
  SKATE_TYPE(FieldApplyEntry, engine::Record)

 public:
  enum class ReferencePathMode : int32_t {
    RelativeFromRoot = 0,   // the path starts below the root given to ApplyValue
    AbsoluteScenePath = 1,  // the path starts at a top-level object of the loaded scenes
  };

  // Attempts one application may make (the waiting form retries; the synchronous form makes one).
  static constexpr int MAX_APPLY_ATTEMPTS = 5;

  std::string relativePath;         // from the root to the child holding the component; empty: the root
  std::string componentType;        // simple or full type name
  std::string fieldName;            // an instance field, public or not
  std::string stringValue;          // converted by the field's declared type
  std::string objectReferencePath;  // for fields holding an engine object: the object to reference
  ReferencePathMode referencePathMode = ReferencePathMode::RelativeFromRoot;

  FieldApplyEntry() = default;
  FieldApplyEntry(std::string relativePath, std::string componentType, std::string fieldName, std::string stringValue,
                  std::string objectReferencePath = "",
                  ReferencePathMode referencePathMode = ReferencePathMode::RelativeFromRoot);
  // Copies carry the stored fields only: a copy starts with no application under way.
  FieldApplyEntry(const FieldApplyEntry& other);
  FieldApplyEntry& operator=(const FieldApplyEntry& other);
  // Stops a waiting application still running on its host.
  ~FieldApplyEntry() override;

  bool IsValid() const { return !componentType.empty() && !fieldName.empty(); }

  // One guarded application. Without a host it makes one attempt at once; with a host it waits two
  // frames and the end of the next, then attempts on the host's routines, retrying 0.1 s apart up to
  // MAX_APPLY_ATTEMPTS attempts in all.
  void ApplyValue(engine::SceneObject* sceneRoot, engine::Behaviour* host = nullptr);

  // The component the entry addresses, added to the child when missing; nullptr on failure.
  engine::Component* ResolveComponent(engine::SceneObject* sceneRoot);

  bool IsApplying() const { return isApplying; }
  int ApplyAttempts() const { return applyAttempts; }

  // "FieldApplyEntry(path='...', component='...', field='...')", for validation messages.
  std::string ToString() const;

  // All scene objects' names, inactive ones included, joined with ", " (a debugging aid).
  static std::string GetAllGameObjectNames();

  static void Bind(engine::TypeBuilder<FieldApplyEntry>& t);

 private:
  friend struct FieldApplyScope;

  bool ApplyValueInternal(engine::SceneObject* sceneRoot);
  // The attempt with every failure turned into a logged false result.
  bool AttemptGuarded(engine::SceneObject* sceneRoot);
  engine::Routine ApplyWithInitializationWait(engine::Ref<engine::SceneObject> sceneRoot, uint64_t application);
  void LogAttempt() const;
  // Ends the application under way (clearing isApplying) and stops its waiting routine.
  void EndApplication();

  // --- addressing (field_apply_addressing.cpp) ---
  static const engine::TypeInfo* ResolveType(const std::string& typeName);
  std::string NormalizePath(const std::string& path, engine::SceneObject* sceneRoot) const;
  // The names from below `root` (or from the top-level object, without one) down to `object`; "null" for none.
  static std::string GetHierarchyPath(const engine::SceneObject* object, const engine::SceneObject* root);
  engine::Value LoadObjectFromReferencePath(const std::string& referencePath, const engine::TypeInfo* targetType,
                                            engine::SceneObject* sceneRoot) const;

  // --- conversion (field_apply_conversion.cpp) ---
  static engine::Value ConvertStringToType(const std::string& value, const engine::TypeInfo* type);

  // --- writing (field_apply_writing.cpp) ---
  static const engine::FieldInfo* FindInstanceField(const engine::TypeInfo* type, const std::string& name);
  static bool SetFieldWithStrategies(engine::Component* comp, const engine::FieldInfo& field,
                                     const engine::Value& value);
  static bool VerifyFieldValue(engine::Component* comp, const engine::FieldInfo& field, const engine::Value& expected);
  static bool ValuesEqual(const engine::Value& a, const engine::Value& b);
  static std::string GetValueString(const engine::Value& value);
  static void ForceFieldInitialization(engine::Component* comp, const engine::FieldInfo& field);
  static void ForceRuntimeRefresh(engine::Component* comp);

  // Run-time state, never stored or copied.
  bool isApplying = false;
  int applyAttempts = 0;
  uint64_t application_ = 0;                 // numbers the applications, so a late routine end cannot end a newer one
  engine::Ref<engine::Behaviour> waitHost_;  // host of the waiting form's routine
  engine::RoutineHandle waitRoutine_;
};
SKATE_DECLARE_ENUM(FieldApplyEntry::ReferencePathMode)
