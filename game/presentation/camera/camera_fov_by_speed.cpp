/*
 * Turns the last speed given to SetSpeed into a wider view and a stronger camera shake. OnStart
 * records the camera's resting view and position, and OnUpdate rebuilds both from those values
 * each frame, so offsets do not pile up. Two routines run beside it and only change numbers that
 * OnUpdate reads: BoostPulse drives currentFovBonus and ShakeTransition drives
 * currentShakeIntensity. Each has a handle, so that a new trigger replaces the running routine
 * instead of competing with it.
 */
#include "game/presentation/camera/camera_fov_by_speed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;
using engine::Vec3;

namespace {

// Share of a band reached at speed v. A band whose ends meet is a single speed, reached in full.
float BandShare(float v, float lo, float hi) { return hi > lo ? math::Clamp01((v - lo) / (hi - lo)) : 1.0f; }

}  // namespace

void CameraFOVBySpeed::OnStart() {
  cam = engine::Camera::main();
  // Without a main camera cam stays empty and OnUpdate does nothing.
  if (!cam) return;
  baseFOV = cam->fieldOfView;
  originalLocalPos = cam->transform().localPosition();
  baseShakeIntensity = targetShakeIntensity = currentShakeIntensity = shakeIntensity;
}

// Both bands include their ends, so the test order decides a shared edge: with the defaults, 35
// belongs to band 1 and gives 10. A speed of 32.5 gives 0.5 * 10 = 5, 37 gives 0.4 * 20 = 8, and
// 50 gives the full 20. A speed in a gap between the bands gives 0.
float CameraFOVBySpeed::BandFovAdd(float v) const {
  if (v >= range1MinSpeed && v <= range1MaxSpeed) return BandShare(v, range1MinSpeed, range1MaxSpeed) * range1FovAdd;
  if (v >= range2MinSpeed && v <= range2MaxSpeed) return BandShare(v, range2MinSpeed, range2MaxSpeed) * range2FovAdd;
  if (v > range2MaxSpeed) return range2FovAdd;
  return 0;
}

float CameraFOVBySpeed::ShakeFactor(float v) const {
  if (v < range1MinSpeed) return 0;
  const float span = range2MaxSpeed - range1MinSpeed;
  // The span runs across both bands: with the defaults it is 10, so 35 gives 0.5. A span of zero
  // or less counts as fully reached, which also avoids the division.
  return span > 0 ? std::min(1.0f, (v - range1MinSpeed) / span) : 1.0f;
}

void CameraFOVBySpeed::OnUpdate() {
  engine::Camera* camera = cam.get();
  if (!camera) return;
  const float v = currentSpeed;
  const float dt = engine::Time::deltaTime();
  // Closes a share of the remaining gap each frame: at dt 0.02 and fovSmooth 5 that is 10 percent,
  // so a gap of 10 degrees shrinks by 1. The clamp keeps a long frame from overshooting. The boost
  // is added afterwards and so is not eased here.
  smoothFOV += (BandFovAdd(v) - smoothFOV) * math::Clamp01(dt * fovSmooth);
  camera->fieldOfView = baseFOV + smoothFOV + currentFovBonus;

  const float a = ShakeFactor(v);
  const float frequency = shakeSpeedMin + a * (shakeSpeedMax - shakeSpeedMin);
  const float phase = engine::Time::time() * frequency;
  const float p = math::PerlinNoise(phase, 0);
  const float q = math::PerlinNoise(0, phase);
  // Squaring the factor keeps the shake faint at moderate speed: at factor 0.5 and intensity 0.1
  // the strength is 0.025. Below band 1 it is 0 and the camera sits exactly at its original
  // position.
  const float strength = currentShakeIntensity * a * a;
  // Subtracting 0.5 centres the noise, so the camera moves to both sides of its resting place.
  // Depth (z) is left unshaken.
  camera->transform().setLocalPosition(Vec3(originalLocalPos.x + strength * (p - 0.5f),
                                            originalLocalPos.y + strength * (q - 0.5f), originalLocalPos.z));
}

void CameraFOVBySpeed::TriggerFOVBoost() {
  if (fovBoostCoroutine) StopRoutine(fovBoostCoroutine);
  fovBoostCoroutine = {};
  fovBoostCoroutine = StartRoutine(BoostPulse());
}

// Rises along the curve, then falls along the same curve mirrored. Time is added before the curve
// is read, so the last step may pass 1; the exact amount is set between the two loops and zero at
// the end. A rise or fall time of 0 skips its loop, and with it the division.
engine::Routine CameraFOVBySpeed::BoostPulse() {
  float elapsed = 0;
  while (elapsed < fovBoostRiseTime) {
    elapsed += engine::Time::deltaTime();
    currentFovBonus = fovBoostAmount * fovBoostCurve.Evaluate(elapsed / fovBoostRiseTime);
    co_await engine::NextFrame();
  }
  currentFovBonus = fovBoostAmount;
  elapsed = 0;
  while (elapsed < fovBoostFallTime) {
    elapsed += engine::Time::deltaTime();
    currentFovBonus = fovBoostAmount * (1 - fovBoostCurve.Evaluate(elapsed / fovBoostFallTime));
    co_await engine::NextFrame();
  }
  fovBoostCoroutine = {};
  currentFovBonus = 0;
}

void CameraFOVBySpeed::changeShakeByMultiplier(float multiplier) {
  const float share = math::LerpUnclamped(minShakeMultiplier, maxShakeMultiplier, math::Clamp01(multiplier));
  // Starts from the base and not from the current strength, so repeated calls do not add up. With
  // the defaults a multiplier of 0.5 gives 0.1 + 0.5 + 0 = 0.6.
  targetShakeIntensity = std::max(0.0f, baseShakeIntensity + share + shakeBonus);
  if (shakeTransitionCoroutine) StopRoutine(shakeTransitionCoroutine);
  shakeTransitionCoroutine = {};
  shakeTransitionCoroutine = StartRoutine(ShakeTransition());
}

engine::Routine CameraFOVBySpeed::ShakeTransition() {
  // Moving by a share of the gap only approaches the target, so the loop ends within 0.001 and the
  // line after it sets the exact value.
  while (std::abs(currentShakeIntensity - targetShakeIntensity) > 0.001f) {
    currentShakeIntensity += (targetShakeIntensity - currentShakeIntensity) *
                             math::Clamp01(engine::Time::deltaTime() * shakeTransitionSpeed);
    co_await engine::NextFrame();
  }
  currentShakeIntensity = targetShakeIntensity;
  shakeTransitionCoroutine = {};
}

void CameraFOVBySpeed::Bind(engine::TypeBuilder<CameraFOVBySpeed>& t) {
  t.Field("range1MinSpeed", &Self::range1MinSpeed).Header("FOV Config - Range 1");
  t.Field("range1MaxSpeed", &Self::range1MaxSpeed);
  t.Field("range1FovAdd", &Self::range1FovAdd);
  t.Field("range2MinSpeed", &Self::range2MinSpeed).Header("FOV Config - Range 2");
  t.Field("range2MaxSpeed", &Self::range2MaxSpeed);
  t.Field("range2FovAdd", &Self::range2FovAdd);
  t.Field("fovSmooth", &Self::fovSmooth).Header("FOV Smoothing");
  t.Field("fovBoostAmount", &Self::fovBoostAmount).Header("FOV Boost Config");
  t.Field("fovBoostRiseTime", &Self::fovBoostRiseTime);
  t.Field("fovBoostFallTime", &Self::fovBoostFallTime);
  t.Field("fovBoostCurve", &Self::fovBoostCurve);
  t.Field("shakeIntensity", &Self::shakeIntensity).Header("Shake Config");
  t.Field("shakeSpeedMin", &Self::shakeSpeedMin);
  t.Field("shakeSpeedMax", &Self::shakeSpeedMax);
  t.Field("shakeTransitionSpeed", &Self::shakeTransitionSpeed).Header("Shake Intensity Transition").Range(0, 5);
  t.Field("minShakeMultiplier", &Self::minShakeMultiplier).Range(0, 1);
  t.Field("maxShakeMultiplier", &Self::maxShakeMultiplier).Range(0, 1);
  t.Field("shakeBonus", &Self::shakeBonus).Range(0, 1);
  // From here to currentFovBonus the fields are runtime state, not settings; the two routine
  // handles are left unbound.
  t.Field("cam", &Self::cam).Private();
  t.Field("baseFOV", &Self::baseFOV).Private();
  t.Field("currentSpeed", &Self::currentSpeed).Private();
  t.Field("smoothFOV", &Self::smoothFOV).Private();
  t.Field("originalLocalPos", &Self::originalLocalPos).Private();
  t.Field("baseShakeIntensity", &Self::baseShakeIntensity).Private();
  t.Field("targetShakeIntensity", &Self::targetShakeIntensity).Private();
  t.Field("currentShakeIntensity", &Self::currentShakeIntensity).Private();
  t.Field("currentFovBonus", &Self::currentFovBonus).Private();
  t.Method("SetSpeed", &Self::SetSpeed, {"speed"});
  t.Method("TriggerFOVBoost", &Self::TriggerFOVBoost);
  t.Method("changeShakeByMultiplier", &Self::changeShakeByMultiplier, {"multiplier"});
}

SKATE_REGISTER_TYPE(CameraFOVBySpeed)

}  // namespace skate
