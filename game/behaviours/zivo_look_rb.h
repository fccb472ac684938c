#pragma once
// Turns a rigid body, on every fixed step, to face a target transform or a manual direction: by a
// share of the remaining turn per step or at a turn rate, as a physics rotation move. The look is
// built in a reference frame with its own up axis; a horizontal-plane mode keeps the body upright on
// that frame; the share can follow an eased dynamic value; and a flip guard refuses any single step
// that would swing the body more than a threshold from the rotation it last applied.
//
// The component owns the body's rotation: at creation it freezes the body's rotation on all axes
// (replacing its other constraints too), so that only this component turns it. A zero reference up
// is refused with a warning: the frame could not be built from it.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class ZIVOLookRB : public engine::Behaviour {
  SKATE_TYPE(ZIVOLookRB, engine::Behaviour)

 public:
  float globalSpeed = 1;                   // multiplier on the share per step and on the turn rate
  float speed = 1;                         // degrees per second while the share is 0 or less
  bool constrainToHorizontalPlane = false; // stay upright on the reference frame
  bool lockY = false;                      // outside horizontal-plane mode: ignore the vertical part
  float percentFollow = 0;                 // 0..1: share of the remaining turn per step
  bool useDynamicPercent = false;          // use the eased dynamic share instead
  float percentMultiplier = 1;             // 0..2: dynamic share, factor on percentFollow
  float minPercent = 0;                    // 0..1: dynamic share, lower bound
  float maxPercent = 1;                    // 0..1: dynamic share, upper bound
  float bonusPercent = 0;                  // 0..1: dynamic share, added term
  float percentChangeSpeed = 1;            // 0.1..10 per second: easing rate of the dynamic share
  bool preventFlip = true;                 // refuse steps larger than flipThreshold
  float flipThreshold = 120;               // degrees per step

  engine::Callback<float> onLookSpeed;
  engine::Callback<engine::Vec3> onLookDirection;
  engine::Callback<engine::Vec3> onLookRotation;  // Euler angles of the applied rotation, degrees
  engine::Callback<engine::Vec3> onStartLook;
  engine::Callback<engine::Vec3> onReachTarget;
  engine::Callback<float> onSpeedChange;
  engine::Callback<float> onPercentChange;

  void TargetTransformSpeed(engine::Transform* t, float newSpeed);
  void TargetTransformPercent(engine::Transform* t, float percent);
  void LookDirectionSpeed(const engine::Vec3& dir, float newSpeed);
  void LookDirectionPercent(const engine::Vec3& dir, float percent);
  void LookDirection(const engine::Vec3& dir);  // refused while the component is switched off
  void SetSpeed(float newSpeed);
  void SetPercent(float percent);
  void SetPercentMultiplier(float multiplier);
  void onConstrainToHorizontalPlane() { constrainToHorizontalPlane = true; }
  void offConstrainToHorizontalPlane() { constrainToHorizontalPlane = false; }
  void SetReferenceUp(const engine::Vec3& up);
  void SetReferenceRight(const engine::Vec3& right);
  void SetReferenceVectors(const engine::Vec3& forward, const engine::Vec3& up);
  void SetReferenceFromRotation(const engine::Quat& rotation);
  void ResetReferenceVectors();
  void ResetRotation();

  const engine::Vec3& referenceForward() const { return referenceForward_; }
  const engine::Vec3& referenceUp() const { return referenceUp_; }
  const engine::Vec3& referenceRight() const { return referenceRight_; }
  float currentDynamicPercent() const { return currentDynamicPercent_; }
  float targetDynamicPercent() const { return targetDynamicPercent_; }
  engine::Rigidbody* body() const { return rb.get(); }

  static void Bind(engine::TypeBuilder<ZIVOLookRB>& t);

 protected:
  void OnCreate() override;
  void OnFixedStep() override;

 private:
  void UpdateDynamicPercent(float dt);
  void RaiseStartLook();
  // False (with a warning) for a zero up vector, which cannot carry a frame.
  bool AcceptUp(const engine::Vec3& up, const char* operation) const;
  // The horizontal-plane goal; false when the frame is degenerate (its forward along its up).
  bool HorizontalGoal(const engine::Vec3& direction, engine::Quat& goal) const;

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Transform> target;
  engine::Vec3 manualDirection{0.0f};
  bool useTarget = true;
  engine::Vec3 referenceForward_{0, 0, 1};
  engine::Vec3 referenceUp_{0, 1, 0};
  engine::Vec3 referenceRight_{1, 0, 0};
  engine::Quat lastValidRotation{1, 0, 0, 0};
  float currentDynamicPercent_ = 0;
  float targetDynamicPercent_ = 0;
};
