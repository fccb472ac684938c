#pragma once
// A kinematic demo jumper that follows the global speed: it jumps up to maxJumpCount times between
// two landings and falls back to the ground plane (height 0) under its gravity. The take-off speed
// and the gravity scale with Speed; the height it reaches does too, the time in the air does not. At a
// global speed of 0 or below it holds where it is, in the air too, until the speed comes back.

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "game/foundation/global_speed/i_global_speed.h"

namespace skate {

class JumpableObject : public engine::Behaviour, public IGlobalSpeed {
  SKATE_TYPE(JumpableObject, engine::Behaviour)

 public:
  float Speed = 1.0f;         // global speed multiplier
  float gravity = -9.81f;     // m/s^2
  float jumpStrength = 5.0f;  // m/s take-off speed at Speed 1
  int maxJumpCount = 1;       // jumps between two landings
  float k_h = 2.0f;           // animator "h" = height x k_h
  engine::Ref<engine::Animator> animator;  // the object's own when not set

  float GetSpeed() const override { return Speed; }
  void SetSpeed(float s) override { Speed = s; }

  // Only while the object is active and jumps are left.
  void Jump();

  float verticalSpeed() const { return verticalVelocity; }
  int jumpCount() const { return currentJumpCount; }

  static void Bind(engine::TypeBuilder<JumpableObject>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float verticalVelocity = 0;  // m/s, up positive
  int currentJumpCount = 0;
};

}  // namespace skate
