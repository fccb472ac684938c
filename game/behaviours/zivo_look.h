#pragma once
// Turns its own object's transform, on every fixed step, to face a target transform or a manual
// direction: by a share of the remaining turn per step, or at a turn rate. The share can be retargeted
// from a multiplier (a bus event's number) and is then eased toward its new value over frames.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

class ZIVOLook : public engine::Behaviour {
  SKATE_TYPE(ZIVOLook, engine::Behaviour)

 public:
  float globalSpeed = 1;              // multiplier on the turn rate (turn-rate mode only)
  float speed = 1;                    // degrees per second while percentFollow is 0 or less
  bool lockY = false;                 // look only horizontally
  float percentFollow = 0;            // 0..1: share of the remaining turn per step
  float percentTransitionSpeed = 1;   // 0..5 per second: easing rate of percentFollow
  float minPercentMultiplier = 0;     // 0..1: multiplier mapping, low end
  float maxPercentMultiplier = 1;     // 0..1: multiplier mapping, high end
  float percentBonus = 0;             // 0..1: scale of the multiplier's contribution
  engine::Ref<engine::Transform> target;
  engine::Vec3 manualDirection{0.0f};
  bool useTarget = true;              // target, or the manual direction

  engine::Callback<float> onLookSpeed;
  engine::Callback<engine::Vec3> onLookDirection;
  engine::Callback<engine::Vec3> onLookRotation;  // Euler angles, degrees
  engine::Callback<engine::Vec3> onStartLook;
  engine::Callback<engine::Vec3> onReachTarget;
  engine::Callback<float> onSpeedChange;
  engine::Callback<float> onPercentChange;

  void targetTransformSpeed(engine::Transform* t, float newSpeed);
  void targetTransformPercent(engine::Transform* t, float percent);
  void lookDirectionSpeed(const engine::Vec3& dir, float newSpeed);
  void lookDirectionPercent(const engine::Vec3& dir, float percent);
  void lookDirection(const engine::Vec3& dir);
  void setSpeed(float newSpeed);
  void setPercent(float percent);
  void changePercentByMultiplier(float multiplier);

  float basePercentFollow() const { return basePercentFollow_; }
  float targetPercentFollow() const { return targetPercentFollow_; }
  bool isEasingPercent() const { return static_cast<bool>(transition_); }

  static void Bind(engine::TypeBuilder<ZIVOLook>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void SetAllPercents(float p);
  void RaiseStartLook();
  engine::Routine TransitionPercentFollow();

  float basePercentFollow_ = 0;
  float targetPercentFollow_ = 0;
  engine::RoutineHandle transition_;
};
