/*
 * Plays a camera orbit as one long routine. StartOrbit saves the time settings, seeds the smoothed
 * target position and starts Orbit, which blends in, slows time, sweeps the arc, brings time back,
 * settles, waits and announces the end. Meanwhile OnLateUpdate keeps moving targetPositionCache
 * toward the target, and every aim and arc point is measured from that cache. TimeScaleBlend is a
 * second routine that Orbit waits for, so StopOrbit has to end both before it restores the time
 * values.
 */
#include "game/presentation/camera/camera_orbit_animator.h"

#include <algorithm>
#include <array>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;
using engine::Quat;
using engine::Time;
using engine::Vec3;

namespace {

constexpr float kSettleSeconds = 0.3f;  // real seconds of the final aim
constexpr float kAimRate = 10;          // per second of orbit time: share of the turn toward the aim
constexpr float kNearTimeScale = 0.001f;

// Each entry is pitch, yaw and height, and its position is the style number: style 1 is pitch 25,
// yaw 15, height 1.5. Adding an entry also means widening the random draw in StartOrbit and the
// bound range of cinematicStyle.
constexpr std::array<CameraOrbitAnimator::CinematicOffsets, 10> kStyles{{
    {10, 0, 1},
    {25, 15, 1.5f},
    {40, -20, 2},
    {15, 30, 0.5f},
    {5, -40, 0.8f},
    {55, 0, 3},
    {-10, 10, -0.2f},
    {35, 25, 2},
    {20, -30, 1.2f},
    {0, 45, 1},
}};

// Eases both ends of a blend: 0.25 becomes 0.15625 and 0.5 stays 0.5. The input must already lie
// in 0..1.
float SmoothStep01(float x) { return x * x * (3 - 2 * x); }

// One step of a blend parameter over `length` seconds; a blend of no length is done at once.
float Advance(float progress, float dt, float length) { return length > 0 ? progress + dt / length : 1.0f; }

Quat LookToward(const Vec3& from, const Vec3& point) { return math::LookRotation(point - from, math::kUp); }

}  // namespace

CameraOrbitAnimator::CinematicOffsets CameraOrbitAnimator::GetCinematicOffsets(int style) {
  // A number outside the table gives the struct's defaults, which equal style 0.
  if (style < 0 || style >= static_cast<int>(kStyles.size())) return CinematicOffsets{};
  return kStyles[static_cast<size_t>(style)];
}

void CameraOrbitAnimator::OnStart() {
  if (target) targetPositionCache = target->position();
  if (playOnStart) StartOrbit();
}

void CameraOrbitAnimator::OnLateUpdate() {
  // Runs only during an orbit; between orbits the cache goes stale, which is why StartOrbit sets
  // it anew.
  if (!isOrbiting || !target) return;
  targetPositionCache = math::SmoothDamp(targetPositionCache, target->position(), targetPositionVelocity,
                                         smoothDamping, Time::deltaTime());
}

Vec3 CameraOrbitAnimator::AxisVector() const {
  const engine::Transform* t = target.get();
  if (!t) return math::kUp;
  switch (axis) {
    case Axis::X: return t->right();
    case Axis::Z: return t->forward();
    case Axis::Y:
    default: return t->up();
  }
}

// Aims at half the style's height: a height of 3 looks 1.5 above the smoothed target. The lift is
// along world up, whatever orbit axis is chosen.
Vec3 CameraOrbitAnimator::AimPoint(float height) const { return targetPositionCache + math::kUp * height * 0.5f; }

void CameraOrbitAnimator::StartOrbit() {
  if (isOrbiting) return;
  if (!target) {
    engine::Log::Error("Target không được gán!", this);
    return;
  }
  if (randomStyleEachTime) cinematicStyle = engine::Random::Shared().Range(0, 10);
  if (orbitCoroutine) StopRoutine(orbitCoroutine);
  orbitCoroutine = {};
  // Must be read before Orbit starts, since its slow motion changes both values; they are what the
  // end of the orbit and StopOrbit put back.
  timeScaleBeforeOrbit = Time::timeScale();
  fixedDeltaTimeBeforeOrbit = Time::fixedDeltaTime();
  hasSavedTime = true;
  targetPositionCache = target->position();
  // Clears the speed left from an earlier orbit, which would otherwise push the cache off the
  // target.
  targetPositionVelocity = Vec3(0.0f);
  orbitCoroutine = StartRoutine(Orbit());
}

void CameraOrbitAnimator::StopOrbit() {
  if (orbitCoroutine) StopRoutine(orbitCoroutine);
  orbitCoroutine = {};
  if (blendCoroutine) StopRoutine(blendCoroutine);
  blendCoroutine = {};
  // Without the saved flag, a stop before any orbit would write the member defaults over the
  // game's own time settings.
  if (enableSlowMotion && hasSavedTime) {
    Time::setTimeScale(timeScaleBeforeOrbit);
    Time::setFixedDeltaTime(fixedDeltaTimeBeforeOrbit);
  }
  isOrbiting = false;
}

engine::Routine CameraOrbitAnimator::Orbit() {
  isOrbiting = true;
  engine::Transform& cam = transform();

  // Set-up: the start direction in the plane across the axis.
  const Vec3 A = AxisVector();
  const float axisSqr = glm::dot(A, A);
  // Takes out the part of the offset along the axis; dividing by the squared length keeps this
  // right for an axis that is not of unit length. With axis up, an offset of (3, 2, 4) becomes (3,
  // 0, 4), a radius of 5.
  Vec3 D = cam.position() - targetPositionCache;
  if (axisSqr > 0) D -= A * (glm::dot(A, D) / axisSqr);
  float r0 = startRadius;
  Vec3 S;
  // Two cases start behind the target: a start radius of 0, which then becomes 0.01, and a camera
  // almost on the axis, which gives no usable direction but keeps the configured radius. Otherwise
  // the camera's own distance replaces startRadius.
  if (math::Magnitude(D) < 0.01f || startRadius == 0) {
    Vec3 back = -target->forward();
    if (axisSqr > 0) back -= A * (glm::dot(A, back) / axisSqr);
    S = math::Normalized(back);
    if (r0 == 0) r0 = 0.01f;
  } else {
    S = math::Normalized(D);
    r0 = math::Magnitude(D);
  }

  // Framing: turn by the style's yaw about the axis, then pitch away from it.
  const CinematicOffsets style = GetCinematicOffsets(cinematicStyle);
  S = math::AngleAxis(style.yaw, A) * S;
  // The tilt axis is built from the already yawed S, so yaw has to come first. The tilt stays in
  // S, and the arc later sweeps this slanted direction round the axis.
  S = math::AngleAxis(style.pitch, math::Cross(A, S)) * S;

  // Blend from the camera's pose to the start of the orbit, in real time.
  const Vec3 startPoint = targetPositionCache + S * std::max(r0, 0.01f) + A * style.height;
  const Quat startLook = LookToward(startPoint, AimPoint(style.height));
  const Vec3 fromPosition = cam.position();
  const Quat fromRotation = cam.rotation();
  // The start pose was sampled once above, so each pass blends between fixed ends. A blend time of
  // 0 jumps to the start point in a single pass.
  for (float b = 0; b < 1;) {
    b = Advance(b, Time::unscaledDeltaTime(), startBlendTime);
    const float s = SmoothStep01(math::Clamp01(b));
    cam.SetPositionAndRotation(math::Lerp(fromPosition, startPoint, s), math::Slerp(fromRotation, startLook, s));
    co_await engine::NextFrame();
  }

  if (enableSlowMotion) {
    blendCoroutine = StartRoutine(TimeScaleBlend(slowMotionScale, slowMotionBlendTime));
    // Holds the arc back until time has fully slowed.
    if (blendCoroutine) co_await engine::WaitFor(blendCoroutine);
  }

  // The arc, in game time.
  Vec3 cameraVelocity(0.0f);
  // Time is added before the curve is read, so the last step lands at or past the end. A duration
  // of 0 skips the arc and the division.
  for (float elapsed = 0; elapsed < duration;) {
    const float dt = useFixedUpdate ? Time::fixedDeltaTime() : Time::deltaTime();
    elapsed += dt;
    const float t = curve.Evaluate(elapsed / duration);
    const Vec3 axisNow = AxisVector();
    // Where the curve gives 0.5, a rotationAngle of 270 has turned S by 135 degrees, and a radius
    // going from 5 to 10 is 7.5. The axis is read again each step, so the arc follows a target
    // that tilts.
    const Vec3 direction = math::AngleAxis(t * rotationAngle, axisNow) * S;
    const float radius = math::Lerp(r0, endRadius, t);
    lastDesired = targetPositionCache + direction * radius + axisNow * style.height;
    const Vec3 position = math::SmoothDamp(cam.position(), lastDesired, cameraVelocity, smoothDamping, Time::deltaTime());
    // Looks from the new position, not the old one. A step of 0.02 turns 20 percent of the
    // remaining way; under slow motion the shorter step turns less.
    cam.SetPositionAndRotation(position, math::Slerp(cam.rotation(), LookToward(position, AimPoint(style.height)),
                                                     dt * kAimRate));
    if (useFixedUpdate)
      co_await engine::NextFixedStep();
    else
      co_await engine::NextFrame();
  }

  if (enableSlowMotion) {
    blendCoroutine = StartRoutine(TimeScaleBlend(timeScaleBeforeOrbit, slowMotionBlendTime));
    if (blendCoroutine) co_await engine::WaitFor(blendCoroutine);
  }

  // Settle the aim on the target, in real time.
  const Quat finalLook = LookToward(cam.position(), AimPoint(style.height));
  // Each pass starts from the rotation reached so far while k grows, so the turn closes faster
  // than a plain linear blend, and the last pass asks for all of it.
  for (float k = 0; k < 1;) {
    k = Advance(k, Time::unscaledDeltaTime(), kSettleSeconds);
    cam.setRotation(math::Slerp(cam.rotation(), finalLook, k));
    co_await engine::NextFrame();
  }

  co_await engine::RealSeconds(endDelay);
  if (enableSlowMotion) {
    // Puts the saved numbers back exactly, as the blend only arrived at the physics step by
    // calculation. The extra frame lets the restored time take hold before listeners are called.
    Time::setTimeScale(timeScaleBeforeOrbit);
    Time::setFixedDeltaTime(fixedDeltaTimeBeforeOrbit);
    co_await engine::NextFrame();
  }
  orbitCoroutine = {};
  // isOrbiting is still true here, so a listener calling StartOrbit gets no new orbit; the next
  // one can start once this routine has ended.
  onCameraOrbitEnd();
  isOrbiting = false;
}

engine::Routine CameraOrbitAnimator::TimeScaleBlend(float targetScale, float blendTime) {
  const float start = Time::timeScale();
  // The physics step per unit of time scale. From a (near) standstill there is no step to scale
  // from: the step is taken as that of normal speed, not stretched a thousandfold.
  const float ratio = Time::fixedDeltaTime() / (start < kNearTimeScale ? 1.0f : start);
  float elapsed = 0;
  while (elapsed < blendTime) {
    elapsed += Time::unscaledDeltaTime();
    const float s = math::Lerp(start, targetScale, elapsed / blendTime);
    Time::setTimeScale(s);
    Time::setFixedDeltaTime(ratio * s);
    co_await engine::NextFrame();
  }
  Time::setTimeScale(targetScale);
  Time::setFixedDeltaTime(ratio * targetScale);
  blendCoroutine = {};
}

void CameraOrbitAnimator::Bind(engine::TypeBuilder<CameraOrbitAnimator>& t) {
  t.Field("target", &Self::target).Header("Target");
  t.Field("axis", &Self::axis).Header("orbit");
  t.Field("rotationAngle", &Self::rotationAngle);
  t.Field("startRadius", &Self::startRadius);
  t.Field("endRadius", &Self::endRadius);
  t.Field("duration", &Self::duration);
  t.Field("curve", &Self::curve).Header("effects");
  t.Field("playOnStart", &Self::playOnStart);
  t.Field("randomStyleEachTime", &Self::randomStyleEachTime);
  t.Field("startBlendTime", &Self::startBlendTime);
  t.Field("endDelay", &Self::endDelay);
  t.Field("cinematicStyle", &Self::cinematicStyle).Header("Cinematic Styles").Range(0, 9);
  t.Field("useFixedUpdate", &Self::useFixedUpdate).Header("Anti-Jitter Settings");
  t.Field("smoothDamping", &Self::smoothDamping).Range(0.01f, 0.5f);
  t.Field("enableSlowMotion", &Self::enableSlowMotion).Header("Slow Motion");
  t.Field("slowMotionScale", &Self::slowMotionScale).Range(0.01f, 1);
  t.Field("slowMotionBlendTime", &Self::slowMotionBlendTime);
  // The private state is bound for the fields below only; the routine handles, hasSavedTime and
  // lastDesired are left out.
  t.Field("isOrbiting", &Self::isOrbiting).Private();
  t.Field("targetPositionCache", &Self::targetPositionCache).Private();
  t.Field("targetPositionVelocity", &Self::targetPositionVelocity).Private();
  t.Field("timeScaleBeforeOrbit", &Self::timeScaleBeforeOrbit).Private();
  t.Field("fixedDeltaTimeBeforeOrbit", &Self::fixedDeltaTimeBeforeOrbit).Private();
  t.Event("onCameraOrbitEnd", &Self::onCameraOrbitEnd);
  t.Method("StartOrbit", &Self::StartOrbit);
  t.Method("StopOrbit", &Self::StopOrbit);
}

SKATE_DEFINE_ENUM_NAMED(CameraOrbitAnimator::Axis, "CameraOrbitAnimator::Axis", X, Y, Z)
SKATE_REGISTER_TYPE(CameraOrbitAnimator)

}  // namespace skate
