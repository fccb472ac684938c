#pragma once
// A hop for a board model: the Space key starts one (unless one runs); the local height follows a
// parabola of the curve's value that peaks at jumpHeight half-way through and lands exactly on the
// height it started from. Local x and z are left alone.

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class JumpAnimation : public engine::Behaviour {
  SKATE_TYPE(JumpAnimation, engine::Behaviour)

 public:
  // Jump Settings
  float jumpHeight = 2;        // local units at the peak
  float jumpDuration = 0.5f;   // seconds of game time
  // Animation Curve
  engine::AnimationCurve jumpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Test in Editor
  bool testInEditMode = true;  // kept for the scenes; there is no edit mode

  void StartJump();
  bool IsJumping() const { return isJumping; }
  void SetJumpHeight(float height) { jumpHeight = height; }
  void SetJumpDuration(float duration) { jumpDuration = duration; }
  float GetJumpHeight() const { return jumpHeight; }
  float GetJumpDuration() const { return jumpDuration; }
  const engine::AnimationCurve& GetJumpCurve() const { return jumpCurve; }
  bool GetTestInEditMode() const { return testInEditMode; }

  static void Bind(engine::TypeBuilder<JumpAnimation>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Advance(float dt);

  float startY = 0;       // local height the hop starts and ends at
  float currentTime = 0;  // seconds into the hop
  bool isJumping = false;
};

}  // namespace skate
