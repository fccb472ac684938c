/*
 * Both conversions run the same steps: measure a signed angle, negate it if asked, scale it, and
 * build a unit vector. Each raises its own callback before returning, so listeners and the caller
 * get the same vector. Nothing is kept between calls, and maxSource must not be zero because both
 * forms divide by it.
 */
#include "game/behaviours/vector_angle_limiter.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

Vec2 VectorAngleLimiter::Convert(const Vec2& input) {
  // Because the y given to atan2 is fixed at 1, the angle stays between -90 and 90 degrees. An x
  // of 1 gives 90 - 45 = 45, scaled to 7.5 by default, and a result near (-0.13, 0.99).
  float angle = 90.0f - std::atan2(1.0f, input.x) * math::kRad2Deg;
  if (invertLeftRight) angle = -angle;
  const float scaled = angle * maxTarget / maxSource;
  engine::Log::Info("Input Vector2: " + math::ToString(input) + " Signed Angle: " + math::FormatFloat(angle) +
                        ", Scaled: " + math::FormatFloat(scaled),
                    this);
  const float radians = scaled * math::kDeg2Rad;
  const Vec2 result = math::Normalized(Vec2(-std::sin(radians), std::cos(radians)));
  engine::Log::Info("Converted Vector2: " + math::ToString(result), this);
  OnConvertedVec2(result);
  return result;
}

Vec3 VectorAngleLimiter::Convert(const Vec3& input) {
  const Vec3 forward = math::Normalized(baseForward);
  float angle = math::SignedAngle(forward, input, math::kUp);
  if (invertLeftRight) angle = -angle;
  // Turning about the up axis keeps the height component of forward, so the height of the input
  // never reaches the result.
  const Vec3 result = math::Normalized(math::Rotate(math::AngleAxis(angle * maxTarget / maxSource, math::kUp), forward));
  OnConvertedVec3(result);
  return result;
}

void VectorAngleLimiter::Bind(engine::TypeBuilder<VectorAngleLimiter>& t) {
  t.Field("maxSource", &VectorAngleLimiter::maxSource).Header("Clamp Angle Settings");
  t.Field("maxTarget", &VectorAngleLimiter::maxTarget);
  t.Field("baseForward", &VectorAngleLimiter::baseForward).Header("Base Forward");
  t.Field("invertLeftRight", &VectorAngleLimiter::invertLeftRight).Header("Options");
  t.Event("OnConvertedVec2", &VectorAngleLimiter::OnConvertedVec2);
  t.Event("OnConvertedVec3", &VectorAngleLimiter::OnConvertedVec3);
  t.Method("Convert", engine::Overload<const Vec2&>(&VectorAngleLimiter::Convert), {"input"});
  t.Method("Convert", engine::Overload<const Vec3&>(&VectorAngleLimiter::Convert), {"input"});
  t.Method("Vector2Forward", &VectorAngleLimiter::Vector2Forward);
  t.Method("Vector2Zero", &VectorAngleLimiter::Vector2Zero);
  t.Method("Vector3Forward", &VectorAngleLimiter::Vector3Forward);
  t.Method("Vector3Zero", &VectorAngleLimiter::Vector3Zero);
}

SKATE_REGISTER_TYPE(VectorAngleLimiter)
