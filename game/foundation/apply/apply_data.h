#pragma once
// Configures the object it sits on from data: first it swaps named children for copies of other
// templates (at once), then, one frame later, once the copies' own creation steps have run, it
// writes field values into components of the object and its children. The lists come from
// `configAsset` when it is set, else from the component itself.
//
// The level loader puts a per-level clone of an entity's configuration into `configAsset`, switches
// the entity on and calls Apply; the component can also apply itself when created, at its first frame
// (the default) or whenever it is enabled. A failing entry never stops the rest of its list.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"
#include "game/foundation/apply/apply_data_config.h"

enum class ApplyTiming : int32_t {
  Awake = 0,     // when the component is created
  Start = 1,     // at its first frame
  OnEnable = 2,  // each time it is enabled
  Manual = 3,    // only when called
};
SKATE_DECLARE_ENUM(ApplyTiming)

class ApplyData : public engine::Behaviour {
  SKATE_TYPE(ApplyData, engine::Behaviour)

 public:
  static constexpr const char* TAG = "📦ApplyData";  // the log tag

  ApplyTiming applyTiming = ApplyTiming::Start;
  engine::Ref<ApplyDataConfig> configAsset;  // when set, its lists are used instead of the local ones
  FieldApplyList fieldEntries;
  ReplaceChildList replaceEntries;

  // Applies the active lists to `target`: replacements before returning, field values on the next
  // frame. `forceReplace` is only shown in the log.
  void Apply(engine::SceneObject* target, bool forceReplace);
  // A copy of this object at `position` (same rotation and parent) that gets this component's timing
  // and lists (the same shared asset, or copies of the local entries) and is applied at once.
  engine::SceneObject* Instance(const engine::Vec3& position);

  static void Bind(engine::TypeBuilder<ApplyData>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

 private:
  void ApplyOnLifecycle(const char* step, ApplyTiming timing);
  void ApplyEntries(engine::Transform* root, const FieldApplyList& fields, const ReplaceChildList& replaces);
  engine::Routine ApplyFieldsNextFrame(engine::Ref<engine::SceneObject> root, FieldApplyList fields);
  void ApplyFieldList(engine::SceneObject* root, const FieldApplyList& fields);
  // False for an applier that belongs to a template (editor tools applying authored data): nothing of a
  // template runs, so it applies its field values at once.
  bool IsPlaying() const;
};
