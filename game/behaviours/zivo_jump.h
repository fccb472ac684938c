#pragma once
// Makes its object's transform jump and fall back to a ground height every frame: a take-off speed,
// a constant vertical acceleration, and a count of jumps allowed before touching the ground again.
// Only the height is touched.

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class ZIVOJump : public engine::Behaviour {
  SKATE_TYPE(ZIVOJump, engine::Behaviour)

 public:
  float globalSpeed = 1;    // scales the gravity and the take-off speed
  float speed = 5;          // m/s: take-off speed of jump()
  int max_jump = 2;         // jumps allowed before touching the ground again
  float groundOffset = 0;   // m: world height of the ground
  bool autoOffset = true;   // take the starting height as groundOffset
  float gravity = -9.81f;   // m/s²

  engine::Callback<float> onJumpSpeed;
  engine::Callback<float> onJumpHeight;

  void jump(float s);
  void jump();
  void setOffset(float h);

  int jumpCount() const { return jumpCount_; }
  float verticalVelocity() const { return verticalVelocity_; }

  static void Bind(engine::TypeBuilder<ZIVOJump>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  int jumpCount_ = 0;
  float verticalVelocity_ = 0;  // m/s
};
