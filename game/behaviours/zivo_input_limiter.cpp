/*
 * Turns a raw steering vector into a unit direction through three successive limits: projection on
 * the tangent axis, the corridor test, then the maximum angle. LimitInput works on its arguments
 * alone and raises the result; ApplyLimit feeds it the component's fields each update and records
 * the outcome with two measurements.
 */
#include "game/behaviours/zivo_input_limiter.h"

#include <limits>

#include "engine/reflect/type_builder.h"

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kNoDirectionSqr = 1e-6f;  // inputs and axes shorter than this have no direction

Vec3 UnitOr(const Vec3& v, const Vec3& fallback) {
  // The squared length is compared, so the limit of 1e-6 means a length of 0.001.
  return glm::dot(v, v) < kNoDirectionSqr ? fallback : math::Normalized(v);
}

// Distance of p from the line through origin along the unit direction d.
float DistanceFromLine(const Vec3& p, const Vec3& origin, const Vec3& d) {
  return glm::length(math::Cross(p - origin, d));
}
}  // namespace

Vec3 ZIVOInputLimiter::LimitInput(const Vec3& lineOrigin, const Vec3& lineDir, const Vec3& tangentAxis,
                                  const Vec3& rawInput, const Vec3& position, float corridorRadius,
                                  float maxDegrees) {
  const Vec3 d = UnitOr(lineDir, math::kForward);
  const Vec3 t = UnitOr(tangentAxis, math::kRight);

  // A missing input is not passed on as zero: the result is then the guide direction.
  Vec3 r = d;
  if (glm::dot(rawInput, rawInput) >= kNoDirectionSqr) {
    const float tt = glm::dot(t, t);
    // Input (3, 0, 4) on the axis (1, 0, 0) leaves (3, 0, 0), hence (1, 0, 0); an input
    // perpendicular to the axis leaves nothing and falls back to d.
    const Vec3 along = tt < std::numeric_limits<float>::denorm_min() ? Vec3(0.0f) : t * glm::dot(rawInput, t) / tt;
    r = glm::dot(along, along) < kNoDirectionSqr ? d : math::Normalized(along);
  }

  if (DistanceFromLine(position, lineOrigin, d) >= corridorRadius) {
    const Vec3 nearest = lineOrigin + math::Project(position - lineOrigin, d);
    // For a line along Z through the origin and a position (5, 0, 0), nearest - position is (-5,
    // 0, 0); r = (1, 0, 0) gives -5 and is replaced by d.
    if (glm::dot(r, nearest - position) < 0) r = d;  // it leads away from the line
  }

  const float angle = math::Angle(d, r);
  // At 90 degrees with a maximum of 45 the fraction is 0.5, which stops the turn exactly at the
  // limit.
  if (angle > maxDegrees) r = math::Slerp(d, r, maxDegrees / angle);

  const Vec3 result = UnitOr(r, d);
  OnLimitedInput(result);
  return result;
}

void ZIVOInputLimiter::ApplyLimit() {
  // OnLimitedInput fires inside this call, so a listener that reads resultDir still sees the
  // previous value.
  resultDir = LimitInput(origin, dir, tangent, input, pos, radius, maxAngle);
  // The same fallback as in LimitInput, so both measurements refer to the direction it really
  // used.
  const Vec3 d = UnitOr(dir, math::kForward);
  currentDist = DistanceFromLine(pos, origin, d);
  currentAngle = math::Angle(d, resultDir);
}

void ZIVOInputLimiter::OnUpdate() { ApplyLimit(); }

void ZIVOInputLimiter::Bind(engine::TypeBuilder<ZIVOInputLimiter>& t) {
  t.Field("origin", &ZIVOInputLimiter::origin).Header("Vectors");
  t.Field("dir", &ZIVOInputLimiter::dir);
  t.Field("tangent", &ZIVOInputLimiter::tangent);
  t.Field("input", &ZIVOInputLimiter::input);
  t.Field("pos", &ZIVOInputLimiter::pos);
  t.Field("radius", &ZIVOInputLimiter::radius).Header("Settings");
  t.Field("maxAngle", &ZIVOInputLimiter::maxAngle);
  t.Field("resultDir", &ZIVOInputLimiter::resultDir).Header("Runtime Debug").Attr(ReadOnlyAttribute::kName);
  t.Field("currentDist", &ZIVOInputLimiter::currentDist).Attr(ReadOnlyAttribute::kName);
  t.Field("currentAngle", &ZIVOInputLimiter::currentAngle).Attr(ReadOnlyAttribute::kName);
  t.Event("OnLimitedInput", &ZIVOInputLimiter::OnLimitedInput);
  t.Method("LimitInput", &ZIVOInputLimiter::LimitInput, {"origin", "dir", "tangent", "input", "pos", "radius", "maxAngle"});
  t.Method("ApplyLimit", &ZIVOInputLimiter::ApplyLimit);
}

SKATE_REGISTER_TYPE(ZIVOInputLimiter)
