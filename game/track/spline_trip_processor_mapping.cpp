// The follower's track-frame mapping: the mover's velocity, a steering direction and a joystick
// input re-expressed in the frame cached by the latest fixed step. Each answer is raised inside the
// call, so a caller joined to both the request and the answer has the corrected value before its
// own step goes on.

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

// Sideways motion outward is dropped from this fraction of the road's half-width on.
constexpr float kEdgeFraction = 0.95f;
// The deepest a racer may be below its centre point before it counts as fallen (metres).
constexpr float kMaxSafeDepth = 50.0f;
// Slopes scale the speed by 1 - tangent.y x slopeGravityScale, but never below this.
constexpr float kMinSlopeFactor = 0.05f;
// Shorter composed vectors are handed back as they are (squared length).
constexpr float kMinSqrToNormalise = 1e-4f;
// Direction-change signal: tangent x change per sample scaled by this, clamped to +-kMaxDirChange,
// and eased at this rate per second; slower bodies than kMinSignalSpeed (m/s) do not update it.
constexpr float kDirChangeScale = 100.0f, kMaxDirChange = 100.0f, kDirChangeEaseRate = 8.0f;
constexpr float kMinSignalSpeed = 1.0f;
// Joystick answers longer than this are normalised.
constexpr float kMinJoystickLength = 0.01f;

}  // namespace

void SplineTripProcessor::ProcessVelocity(Vec3 v) {
  // An undead stretch of road leaves the mover's velocity untouched.
  if (!isDataValid || cachedEnableUndead) return;
  const engine::Transform* body = trackedTransform.get();
  if (!body) return;

  const float y = body->position().y;
  if (cachedNearestT != -1.0f &&
      y - cachedNearestPointWorld.y <= std::max(-cachedRadius * safeMultiplyRadius, -kMaxSafeDepth)) {
    // Fallen far below the track: reported once, and no answer while it stays down there.
    if (is_in_safe_zone) {
      is_in_safe_zone = false;
      last = Vec3(0.0f);
      smoothDeltaAngle = 0.0f;
      OnOutOfSafeRadius.Raise();
      onDeltaAngle.Raise(0.0f);
    }
    return;
  }
  is_in_safe_zone = true;

  float lat = glm::dot(v, cachedRightW);
  const float edge = kEdgeFraction * cachedRadius;
  if (!isFreeRadus && cachedEnableRadiusLimit &&
      ((lat > 0.0f && cachedSideDist >= edge) || (lat < 0.0f && cachedSideDist <= -edge))) {
    OnVelocityBlockedByRadius.Raise();
    lat = 0.0f;
  } else {
    OnVelocityStopBlockedByRadius.Raise();
  }

  const float fwd = glm::dot(v, cachedTangentW);
  const float upc = glm::dot(v, cachedUpW);
  Vec3 r = cachedTangentW * fwd + cachedRightW * lat + cachedUpW * upc;
  if (math::SqrMagnitude(r) > kMinSqrToNormalise) {
    // The input's speed, redirected, then scaled by the slope: slower uphill, faster downhill.
    r = glm::normalize(r) * math::Magnitude(v) *
        std::max(1.0f - cachedTangentW.y * slopeGravityScale, kMinSlopeFactor);
  }
  cachedSplineVelocity = r;
  OnProcessedVelocity.Raise(r);

  const float dt = engine::Time::fixedDeltaTime();
  dirSampleTimer += dt;
  if (math::Magnitude(v) < kMinSignalSpeed) {
    smoothDeltaAngle = 0.0f;
  } else {
    if (dirSampleTimer >= dirSampleInterval) {
      if (!math::IsZero(lastTangentW))
        lastDeltaX = std::clamp((cachedTangentW.x - lastTangentW.x) * kDirChangeScale, -kMaxDirChange, kMaxDirChange);
      dirSampleTimer = 0.0f;
      lastTangentW = cachedTangentW;
    }
    smoothDirChangedX += (lastDeltaX - smoothDirChangedX) * std::clamp(kDirChangeEaseRate * dt, 0.0f, 1.0f);
  }
  OnDirChanged.Raise(smoothDirChangedX);
}

void SplineTripProcessor::ProcessDirection(Vec3 d) {
  if (!isDataValid) return;
  // The full radius, whatever the limit flag and free-radius mode.
  float x = d.x;
  if ((x > 0.0f && cachedSideDist >= cachedRadius) || (x < 0.0f && cachedSideDist <= -cachedRadius)) {
    OnDirectionBlockedByRadius.Raise();
    x = 0.0f;
  }
  Vec3 r = cachedRightW * x + cachedTangentW * d.z;
  if (math::SqrMagnitude(r) > kMinSqrToNormalise) r = glm::normalize(r);
  OnProcessedDirection.Raise(r);
}

void SplineTripProcessor::ProcessJoystick(Vec2 j) {
  if (!isDataValid) return;
  // Reported only: the input itself is not changed.
  if ((j.x > 0.0f && cachedSideDist >= cachedRadius) || (j.x < 0.0f && cachedSideDist <= -cachedRadius))
    OnJoystickBlockedByRadius.Raise();
  Vec2 out(j.x * cachedRightW.x + j.y * cachedRightW.z, j.x * cachedTangentW.x + j.y * cachedTangentW.z);
  if (glm::length(out) > kMinJoystickLength) out = glm::normalize(out);
  OnProcessedJoystick.Raise(out);
}

}  // namespace skate
