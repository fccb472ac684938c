#pragma once
// A control point of the spline computer: a position with two handles (absolute positions in the
// same space: `tangent` shapes the curve arriving at the point, `tangent2` the curve leaving it), a
// normal (the up side of a road built along it), a size (a width factor) and a colour.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {

template <class T>
class TypeBuilder;

// How an editor keeps the two handles when one is moved; evaluation uses both as they stand.
enum class SplinePointType {
  SmoothMirrored = 0,  // handles opposite and of equal length
  Broken = 1,          // handles independent
  SmoothFree = 2,      // handles opposite, lengths independent
};
SKATE_DECLARE_ENUM(SplinePointType)

struct SplinePoint : Record {
  SKATE_TYPE(SplinePoint, Record)

  Vec3 position{0.0f};
  Vec3 tangent{0.0f};   // handle of the incoming curve
  Vec3 tangent2{0.0f};  // handle of the outgoing curve
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 1.0f;
  Color color = Color::White();
  SplinePointType pointType = SplinePointType::SmoothMirrored;

  SplinePoint() = default;
  // A point whose handles sit on it (straight curves).
  explicit SplinePoint(const Vec3& p) : position(p), tangent(p), tangent2(p) {}
  SplinePoint(const Vec3& p, const Vec3& handleIn, const Vec3& handleOut) : position(p), tangent(handleIn), tangent2(handleOut) {}

  static void Bind(TypeBuilder<SplinePoint>& t);
};

}  // namespace engine
