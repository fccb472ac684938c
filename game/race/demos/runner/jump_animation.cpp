/*
 * Moves the object up and down in local space without physics: Space or StartJump begins a jump,
 * and each update advances it by the frame time until the duration has passed. The height is
 * worked out from startY each time rather than added up, so frame rate does not make it drift.
 */
#include "game/race/demos/runner/jump_animation.h"

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void JumpAnimation::OnStart() { startY = transform().localPosition().y; }

void JumpAnimation::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !isJumping) StartJump();
  if (isJumping) Advance(engine::Time::deltaTime());
}

void JumpAnimation::StartJump() {
  isJumping = true;
  currentTime = 0;
  // Read again for each jump, so the object lands at the height it left. A call in mid-air would
  // take that height as the ground; OnUpdate avoids this by testing isJumping.
  startY = transform().localPosition().y;
}

void JumpAnimation::Advance(float dt) {
  currentTime += dt;
  const float t = jumpDuration > 0 ? currentTime / jumpDuration : 1.0f;
  engine::Transform& self = transform();
  // Only y is replaced, so sideways movement made elsewhere carries on during the jump.
  engine::Vec3 p = self.localPosition();
  if (t >= 1) {
    isJumping = false;
    // Sets the starting height exactly, however far the last frame overshot the duration.
    p.y = startY;
  } else {
    const float c = jumpCurve.Evaluate(t);
    // A parabola that is 0 when c is 0 or 1 and peaks at jumpHeight when c is 0.5; with jumpHeight
    // 2, c at 0.25 gives 1.5.
    p.y = startY + 4 * jumpHeight * c * (1 - c);
  }
  self.setLocalPosition(p);
}

void JumpAnimation::Bind(engine::TypeBuilder<JumpAnimation>& t) {
  t.Field("jumpHeight", &Self::jumpHeight).Header("Jump Settings");
  t.Field("jumpDuration", &Self::jumpDuration);
  t.Field("jumpCurve", &Self::jumpCurve).Header("Animation Curve");
  t.Field("testInEditMode", &Self::testInEditMode).Header("Test in Editor");
  t.Field("startY", &Self::startY).Private();
  t.Field("currentTime", &Self::currentTime).Private();
  t.Field("isJumping", &Self::isJumping).Private();
  t.Method("StartJump", &Self::StartJump);
  t.Method("IsJumping", &Self::IsJumping);
  t.Method("SetJumpHeight", &Self::SetJumpHeight, {"height"});
  t.Method("SetJumpDuration", &Self::SetJumpDuration, {"duration"});
  t.Method("GetJumpHeight", &Self::GetJumpHeight);
  t.Method("GetJumpDuration", &Self::GetJumpDuration);
  t.Method("GetTestInEditMode", &Self::GetTestInEditMode);
}

SKATE_REGISTER_TYPE(JumpAnimation)

}  // namespace skate
