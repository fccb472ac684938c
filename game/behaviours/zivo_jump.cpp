/*
 * Integrates a vertical velocity into the transform's height each update and clamps it at
 * groundOffset. The jump overloads merely set the velocity and count the jump; the next OnUpdate
 * moves the object, and touching the ground there gives the jumps back.
 */
#include "game/behaviours/zivo_jump.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

void ZIVOJump::OnStart() {
  if (autoOffset) groundOffset = transform().position().y;
}

void ZIVOJump::OnUpdate() {
  engine::Transform& self = transform();
  const float dt = engine::Time::deltaTime();
  // The velocity changes before it is used for the height. After jump(5), a frame of 0.02 s gives
  // 4.8038 m/s and a rise of about 0.096 m.
  verticalVelocity_ += gravity * dt * globalSpeed;
  engine::Vec3 position = self.position();
  float y = position.y + verticalVelocity_ * dt;
  if (y <= groundOffset) {
    jumpCount_ = 0;
    verticalVelocity_ = 0;
    y = groundOffset;
  }
  position.y = y;
  self.setPosition(position);
  onJumpSpeed(verticalVelocity_);
  onJumpHeight(y - groundOffset);
}

void ZIVOJump::jump(float s) {
  if (jumpCount_ >= max_jump) return;
  ++jumpCount_;
  // Assigned rather than added, so a jump made while falling gets its full take-off speed.
  verticalVelocity_ = globalSpeed * s;
}

void ZIVOJump::jump() { jump(speed); }

void ZIVOJump::setOffset(float h) {
  groundOffset = h;
  // Keeps a later OnStart from overwriting the height given here.
  autoOffset = false;
}

void ZIVOJump::Bind(engine::TypeBuilder<ZIVOJump>& t) {
  t.Field("globalSpeed", &ZIVOJump::globalSpeed);
  t.Field("speed", &ZIVOJump::speed);
  t.Field("max_jump", &ZIVOJump::max_jump);
  t.Field("groundOffset", &ZIVOJump::groundOffset).Tooltip("Ground height, offset for Y");
  t.Field("autoOffset", &ZIVOJump::autoOffset).Tooltip("Automatically take the initial Y as groundOffset");
  t.Field("gravity", &ZIVOJump::gravity);
  t.Event("onJumpSpeed", &ZIVOJump::onJumpSpeed);
  t.Event("onJumpHeight", &ZIVOJump::onJumpHeight);
  t.Method("jump", engine::Overload<float>(&ZIVOJump::jump), {"s"});
  t.Method("jump", engine::Overload<>(&ZIVOJump::jump));
  t.Method("setOffset", &ZIVOJump::setOffset, {"h"});
}

SKATE_REGISTER_TYPE(ZIVOJump)
