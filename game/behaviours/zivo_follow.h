#pragma once
// Moves its own object's transform toward a target transform on every fixed step: by a fraction of the
// remaining gap per step, or at a fixed speed, with an optional ramp of that fraction. Every step is
// reported through plain callbacks, which the component raises only through its overridable hooks so
// that variants can add to them. The variants (wave, bound, offset) replace the per-step rule and keep
// the settings, callbacks, hooks and setters. The transform is moved directly, never a rigid body.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace engine {
class SceneObject;
}

class ZIVOFollow : public engine::Behaviour {
  SKATE_TYPE(ZIVOFollow, engine::Behaviour)

 public:
  float globalSpeed = 1;             // multiplier on every displacement
  float speed = 1;                   // m/s in speed mode
  float dist_threadhold = 0.01f;     // m: reach distance
  bool lockY = false;                // ignore the height difference to the target
  float percentFollow = 0;           // 0..1: share of the gap per step; at 0.01 or below speed mode runs
  bool _enableRamp = false;          // ease percentFollow toward targetPercent every step
  float rampPercent = 0.1f;          // 0..1: ramp share per step
  float targetPercent = 0.8f;        // 0..1: what the ramp approaches
  engine::Ref<engine::Transform> target;

  engine::Callback<float> onFollowSpeed;
  engine::Callback<engine::Vec3> onFollowDirection;
  engine::Callback<engine::Vec3> onFollowPosition;
  engine::Callback<engine::Vec3> onStart;
  engine::Callback<engine::Vec3> onReachTarget;
  engine::Callback<float> onSpeedChange;
  engine::Callback<float> onPercentChange;

  virtual void targetTransformSpeed(engine::Transform* t, float newSpeed);
  virtual void targetTransformPercent(engine::Transform* t, float percent);
  void setSpeed(float newSpeed);
  void setPercent(float percent);
  void setTarget(engine::Transform* t);
  void setTargetGameObject(engine::SceneObject* o);

  static void Bind(engine::TypeBuilder<ZIVOFollow>& t);

 protected:
  void OnFixedStep() override;

  // Each raises its callback with the value given; the component raises callbacks only through these.
  virtual void OnFollowSpeedInvoke(float value);
  virtual void OnFollowDirectionInvoke(const engine::Vec3& direction);
  virtual void OnFollowPositionInvoke(const engine::Vec3& position);
  virtual void OnStartInvoke(const engine::Vec3& position);
  virtual void OnReachTargetInvoke(const engine::Vec3& position);
  virtual void OnSpeedChangeInvoke(float value);
  virtual void OnPercentChangeInvoke(float percent);

  // The target's position, at the follower's own height under lockY.
  engine::Vec3 GoalPosition() const;
  // Reports a step that moved the follower: speed setting, direction of the gap, new position.
  void ReportStep(const engine::Vec3& direction, const engine::Vec3& newPosition);
  static float FixedStep();
};
