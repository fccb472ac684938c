#pragma once
// Makes a rigid body jump: each jump replaces its vertical velocity by the take-off speed, a count of
// jumps is allowed before the ground is close below again, and the height above the ground is
// reported every fixed step.

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class ZIVOJumpRB : public engine::Behaviour {
  SKATE_TYPE(ZIVOJumpRB, engine::Behaviour)

 public:
  float globalSpeed = 1;            // scales the take-off speed
  float jumpForce = 5;              // m/s: velocity change of a jump
  int maxJump = 2;                  // jumps allowed before the ground is close again
  float groundCheckDistance = 0.2f;  // m below the pivot that counts as standing
  engine::LayerMask groundLayer = engine::LayerMask::Everything();

  engine::Callback<float> onJumpSpeed;
  engine::Callback<float> onJumpHeight;  // m above the ground below; infinity without ground

  void Jump(float force);
  void Jump();

  int jumpCount() const { return jumpCount_; }
  engine::Rigidbody* body() const { return rb.get(); }

  static void Bind(engine::TypeBuilder<ZIVOJumpRB>& t);

 protected:
  void OnCreate() override;
  void OnFixedStep() override;

 private:
  int jumpCount_ = 0;
  engine::Ref<engine::Rigidbody> rb;
};
