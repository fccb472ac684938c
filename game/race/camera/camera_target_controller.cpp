/*
 * Turns a request for a target into one routine that blends position and rotation frame by frame.
 * TargetA and TargetB check their reference and pass it to MoveToTarget, which reads both poses,
 * and SmoothTransition walks between them along the curve of ApplyEasing. The handle
 * _currentTransition is the shared state: it marks the routine to stop before a new one starts,
 * and the routine clears it on reaching its end.
 */
#include "game/race/camera/camera_target_controller.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;
using engine::Quat;
using engine::Vec3;

namespace {

// A spring settling on 1: it overshoots by about a quarter, swings back and has all but come to
// rest at t = 1 (the transition then sets the end pose exactly).
float Spring(float t) { return 1 - std::exp(-6 * t) * std::cos(3 * math::kPi * t); }

}  // namespace

float CameraTargetController::ApplyEasing(float t) const {
  switch (easingType) {
    case EasingType::EaseIn: return t * t * t;
    case EasingType::EaseOut: return 1 - (1 - t) * (1 - t) * (1 - t);
    // Two cubic halves that meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives
    // u = 0.5 and so 1 - 0.0625 = 0.9375.
    case EasingType::EaseInOut: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 - 2 * t;
      return 1 - 0.5f * u * u * u;
    }
    case EasingType::Spring: return Spring(t);
    case EasingType::Linear:
    default: return t;
  }
}

void CameraTargetController::TargetA() {
  if (!targetA) {
    engine::Log::Warning("targetA chưa được gán!", this);
    return;
  }
  MoveToTarget(targetA.get());
}

void CameraTargetController::TargetB() {
  if (!targetB) {
    engine::Log::Warning("targetB chưa được gán!", this);
    return;
  }
  MoveToTarget(targetB.get());
}

void CameraTargetController::MoveToTarget(engine::SceneObject* target) {
  if (!mainObject) {
    engine::Log::Warning("mainObject chưa được gán!", this);
    return;
  }
  if (!target) {
    engine::Log::Warning("[CameraTargetController] MoveToTarget needs a target object.", this);
    return;
  }
  // Two routines would write the same transform in turn, so the old one is stopped before the
  // start pose is read.
  if (_currentTransition) StopRoutine(_currentTransition);
  _currentTransition = {};
  const engine::Transform& from = mainObject->transform();
  const engine::Transform& to = target->transform();
  _currentTransition = StartRoutine(SmoothTransition(from.position(), from.rotation(), to.position(), to.rotation()));
}

bool CameraTargetController::IsTransitioning() const {
  // A set handle alone does not prove that the routine still runs, so the world is asked too.
  return _currentTransition && world().routines().IsRunning(_currentTransition);
}

engine::Routine CameraTargetController::SmoothTransition(Vec3 fromPos, Quat fromRot, Vec3 toPos, Quat toRot) {
  // A duration of zero or less skips the loop, so the division below never meets a zero and the
  // object goes straight to the end pose.
  for (float elapsed = 0; elapsed < transitionDuration;) {
    elapsed += engine::Time::deltaTime();
    const float eased = ApplyEasing(math::Clamp01(elapsed / transitionDuration));
    // The object may go between frames, hence the test on each pass. Spring rises above 1 (about
    // 1.14 at t = 1/3): the clamp holds the position at the target then, while the rotation gets
    // the unclamped value.
    if (mainObject)
      mainObject->transform().SetPositionAndRotation(fromPos + (toPos - fromPos) * math::Clamp01(eased),
                                                     math::Slerp(fromRot, toRot, eased));
    co_await engine::NextFrame();
  }
  if (mainObject) mainObject->transform().SetPositionAndRotation(toPos, toRot);
  _currentTransition = {};
}

void CameraTargetController::Bind(engine::TypeBuilder<CameraTargetController>& t) {
  t.Field("targetA", &Self::targetA);
  t.Field("targetB", &Self::targetB);
  t.Field("mainObject", &Self::mainObject);
  t.Field("transitionDuration", &Self::transitionDuration);
  t.Field("easingType", &Self::easingType);
  t.Method("TargetA", &Self::TargetA);
  t.Method("TargetB", &Self::TargetB);
  t.Method("MoveToTarget", &Self::MoveToTarget, {"target"});
  t.Method("ApplyEasing", &Self::ApplyEasing, {"t"});
}

SKATE_DEFINE_ENUM_NAMED(CameraTargetController::EasingType, "CameraTargetController::EasingType", Linear, EaseIn,
                        EaseOut, EaseInOut, Spring)
SKATE_REGISTER_TYPE(CameraTargetController)

}  // namespace skate
