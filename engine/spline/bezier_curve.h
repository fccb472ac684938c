#pragma once
// One cubic Bézier curve by its four control points, with its own parameter u in [0, 1] (not uniform
// by length; the spline maps its length-uniform t onto u).

#include "engine/core/math.h"
#include "engine/spline/bezier_knot.h"

namespace engine {

struct BezierCurve {
  Vec3 p0{0.0f}, p1{0.0f}, p2{0.0f}, p3{0.0f};

  static BezierCurve FromKnots(const BezierKnot& a, const BezierKnot& b) {
    return {a.position, a.position + a.tangentOut, b.position + b.tangentIn, b.position};
  }

  Vec3 Position(float u) const {
    float v = 1.0f - u;
    return (v * v * v) * p0 + (3.0f * v * v * u) * p1 + (3.0f * v * u * u) * p2 + (u * u * u) * p3;
  }
  Vec3 Derivative(float u) const {
    float v = 1.0f - u;
    return (3.0f * v * v) * (p1 - p0) + (6.0f * v * u) * (p2 - p1) + (3.0f * u * u) * (p3 - p2);
  }
  Vec3 SecondDerivative(float u) const {
    return (6.0f * (1.0f - u)) * (p2 - 2.0f * p1 + p0) + (6.0f * u) * (p3 - 2.0f * p2 + p1);
  }
  Vec3 ThirdDerivative() const { return 6.0f * (p3 - 3.0f * p2 + 3.0f * p1 - p0); }

  // The direction of travel at u, also where the derivative vanishes (a zero handle at an end, or a
  // cusp): then the direction the curve leaves (or reaches) that point in, from the higher
  // derivatives, else the chord. Zero only for a curve that is a single point.
  Vec3 Direction(float u) const;

  BezierCurve Transformed(const Mat4& m) const {
    return {math::TransformPoint(m, p0), math::TransformPoint(m, p1), math::TransformPoint(m, p2),
            math::TransformPoint(m, p3)};
  }

  // Arc length over [u0, u1] (Gauss-Legendre quadrature on `pieces` equal parts).
  float Length(float u0 = 0.0f, float u1 = 1.0f, int pieces = 16) const;
};

}  // namespace engine
