// The Bézier spline: lengths and positions against analytic shapes, the length-uniform parameter,
// tangents at zero handles, up vectors from knot rotations, and knot / t conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/spline/spline.h"

namespace {

using engine::BezierKnot;
using engine::Quat;
using engine::Spline;
using engine::Vec3;
namespace math = engine::math;

constexpr float kPi = math::kPi;
// Handle length that makes a cubic Bézier follow a quarter circle of radius 1 (radial error 0.03 %).
constexpr float kArc = 0.5522847498f;

// A quarter circle of radius r in the xz plane, from +x to +z.
Spline QuarterCircle(float r) {
  return Spline({BezierKnot({r, 0, 0}, {0, 0, -kArc * r}, {0, 0, kArc * r}),
                 BezierKnot({0, 0, r}, {kArc * r, 0, 0}, {-kArc * r, 0, 0})});
}

// A closed circle of radius r from four quarter arcs, counter-clockwise seen from above (+x, +z, -x, -z).
Spline Circle(float r) {
  std::vector<BezierKnot> knots;
  for (int i = 0; i < 4; ++i) {
    float a = 0.5f * kPi * static_cast<float>(i);
    Vec3 p(r * std::cos(a), 0, r * std::sin(a));
    Vec3 along(-std::sin(a), 0, std::cos(a));
    knots.emplace_back(p, -along * kArc * r, along * kArc * r);
  }
  return Spline(knots, true);
}

// An S-bend with unequal handles on each knot: its curve parameter is far from uniform by length.
Spline SCurve() {
  return Spline({BezierKnot({0, 0, 0}, {0, 0, -2}, {0, 0, 12}), BezierKnot({15, 2, 25}, {-3, 0, -8}, {9, 0, 24}),
                 BezierKnot({0, 0, 60}, {4, 0, -1}, {0, 0, 1})});
}

// Arc length between two parameters, from a fine polyline of the spline's own points.
double ArcBetween(const Spline& s, float t0, float t1, int pieces = 200) {
  double sum = 0;
  Vec3 prev = s.EvaluatePosition(t0);
  for (int i = 1; i <= pieces; ++i) {
    Vec3 p = s.EvaluatePosition(t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(pieces));
    sum += glm::length(glm::dvec3(p) - glm::dvec3(prev));
    prev = p;
  }
  return sum;
}

TEST(SplineShapes, LengthsAndPositionsMatchTheAnalyticShapes) {
  struct Case {
    const char* name;
    Spline spline;
    double length;
    std::function<Vec3(float)> at;  // the exact point at t
    float tolerance;                // metres
  };
  const float r = 20.0f;
  const Case cases[] = {
      // Short handles on a long line: the curve's own parameter bunches up in the middle.
      {"straight line", Spline({BezierKnot({0, 0, 0}, {0, 0, -1}, {0, 0, 1}), BezierKnot({0, 0, 10}, {0, 0, -1}, {0, 0, 1})}),
       10.0, [](float t) { return Vec3(0, 0, 10 * t); }, 2e-4f},
      {"quarter circle", QuarterCircle(r), 0.5 * kPi * r,
       [r](float t) { return Vec3(r * std::cos(0.5f * kPi * t), 0, r * std::sin(0.5f * kPi * t)); }, 2e-3f * r},
      {"closed loop", Circle(r), 2 * kPi * r,
       [r](float t) { return Vec3(r * std::cos(2 * kPi * t), 0, r * std::sin(2 * kPi * t)); }, 2e-3f * r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.spline.GetLength(), c.length, 3e-4 * c.length);
    for (int i = 0; i <= 20; ++i) {
      float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(glm::distance(c.spline.EvaluatePosition(t), c.at(t)), 0.0f, c.tolerance) << "t = " << t;
    }
    Vec3 end = c.spline.closed() ? c.spline.GetKnot(0).position : c.spline.knots().back().position;
    EXPECT_NEAR(glm::distance(c.spline.EvaluatePosition(1.0f), end), 0.0f, 1e-5f);
  }
}

TEST(SplineShapes, ClosedSplinesWrapAndOpenOnesClamp) {
  Spline loop = Circle(5);
  EXPECT_EQ(loop.CurveCount(), 4);
  EXPECT_NEAR(glm::distance(loop.EvaluatePosition(1.25f), loop.EvaluatePosition(0.25f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(loop.EvaluatePosition(-0.25f), loop.EvaluatePosition(0.75f)), 0.0f, 1e-4f);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(loop.KnotToT(k), 0.25f * static_cast<float>(k), 1e-5f);

  Spline arc = QuarterCircle(5);
  EXPECT_EQ(arc.CurveCount(), 1);
  EXPECT_EQ(arc.EvaluatePosition(1.5f), arc.EvaluatePosition(1.0f));
  EXPECT_EQ(arc.EvaluatePosition(-2.0f), arc.EvaluatePosition(0.0f));
  EXPECT_EQ(arc.EvaluatePosition(std::nanf("")), arc.EvaluatePosition(0.0f));
}

TEST(SplineShapes, LengthUnderAMatrixFollowsItsScale) {
  Spline arc = QuarterCircle(10);
  engine::Mat4 m = math::TRS({100, -5, 3}, math::Euler(30, 60, 10), Vec3(3));
  EXPECT_NEAR(arc.CalculateLength(m), 3.0f * arc.GetLength(), 1e-3f);
  // Squashed flat along z, the quarter circle becomes a quarter ellipse of half-axes 10 and 5.
  engine::Mat4 squash = math::TRS({}, math::kIdentity, Vec3(1, 1, 0.5f));
  EXPECT_NEAR(arc.CalculateLength(squash), 12.1106f, 0.01f);
}

TEST(SplineParameter, EqualStepsOfTCoverEqualLengths) {
  const Spline cases[] = {
      SCurve(),
      // Zero handles everywhere: the curves stop dead at every knot.
      Spline({BezierKnot({0, 0, 0}), BezierKnot({0, 0, 4}), BezierKnot({0, 0, 30}), BezierKnot({0, 0, 31})}),
      QuarterCircle(50),
  };
  for (const Spline& s : cases) {
    const double whole = s.GetLength();
    constexpr int kSteps = 100;
    double worst = 0;
    for (int i = 0; i < kSteps; ++i) {
      double step = ArcBetween(s, static_cast<float>(i) / kSteps, static_cast<float>(i + 1) / kSteps);
      worst = std::max(worst, std::fabs(step / (whole / kSteps) - 1.0));
    }
    EXPECT_LT(worst, 0.001) << "length " << whole;
  }
}

TEST(SplineParameter, KnotsSitAtTheLengthBeforeThemOverTheWhole) {
  Spline s = SCurve();
  const float whole = s.GetLength();
  EXPECT_NEAR(s.GetCurveLength(0) + s.GetCurveLength(1), whole, 1e-4f);
  const float expected[] = {0.0f, s.GetCurveLength(0) / whole, 1.0f};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(s.KnotToT(k), expected[k], 1e-6f);
    EXPECT_NEAR(glm::distance(s.EvaluatePosition(s.KnotToT(k)), s.GetKnot(k).position), 0.0f, 1e-4f);
    EXPECT_NEAR(s.TToKnotPosition(s.KnotToT(k)), static_cast<float>(k), 1e-4f);
  }
  EXPECT_EQ(s.KnotToT(-3), 0.0f);
  EXPECT_EQ(s.KnotToT(7), 1.0f);
  // Halfway along the second curve by length.
  float mid = 0.5f * (s.KnotToT(1) + 1.0f);
  EXPECT_NEAR(s.TToKnotPosition(mid), 1.5f, 1e-4f);

  // The curve's own parameter and t agree on the point.
  for (float u : {0.0f, 0.1f, 0.5f, 0.93f, 1.0f}) {
    float t = s.CurveToT(1, u);
    EXPECT_NEAR(glm::distance(s.EvaluatePosition(t), s.GetCurve(1).Position(u)), 0.0f, 2e-4f) << u;
    float back;
    EXPECT_EQ(s.TToCurve(t, &back), 1);
    EXPECT_NEAR(back, u, 1e-3f);
  }
}

TEST(SplineParameter, FewKnotsGiveAPointOrNothing) {
  Spline none;
  EXPECT_EQ(none.CurveCount(), 0);
  EXPECT_EQ(none.GetLength(), 0.0f);
  EXPECT_EQ(none.EvaluatePosition(0.5f), Vec3(0));
  EXPECT_FALSE(none.GetNearestPoint(Vec3(1)).found);

  Spline one({BezierKnot({1, 2, 3}, {}, {}, math::Euler(0, 90, 0))});
  EXPECT_EQ(one.CurveCount(), 0);
  EXPECT_EQ(one.KnotToT(0), 0.0f);
  EXPECT_EQ(one.EvaluatePosition(0.7f), Vec3(1, 2, 3));
  EXPECT_NEAR(glm::distance(one.EvaluateTangent(0.7f), Vec3(1, 0, 0)), 0.0f, 1e-5f);  // the knot's forward
  auto near = one.GetNearestPoint(Vec3(1, 2, 8));
  EXPECT_TRUE(near.found);
  EXPECT_FLOAT_EQ(near.distance, 5.0f);
}

TEST(SplineTangent, ZeroHandlesStillGiveTheDirectionOfTravel) {
  // Zero handles on every knot, and a corner at the middle knot.
  Spline s({BezierKnot({0, 0, 0}), BezierKnot({0, 0, 10}), BezierKnot({10, 0, 10})});
  struct Probe {
    float t;
    Vec3 direction;
  };
  const Probe probes[] = {
      {0.0f, {0, 0, 1}},            // leaving the first knot
      {s.KnotToT(1) - 1e-6f, {0, 0, 1}},  // arriving at the corner
      {s.KnotToT(1), {1, 0, 0}},    // leaving it
      {1.0f, {1, 0, 0}},            // arriving at the end
      {0.25f, {0, 0, 1}},
  };
  for (const Probe& p : probes) {
    Vec3 tangent = s.EvaluateTangent(p.t);
    ASSERT_GT(glm::length(tangent), 1e-3f) << p.t;
    EXPECT_GT(glm::dot(math::Normalized(tangent), p.direction), 0.999f) << p.t;
  }
  // Elsewhere the tangent is the derivative by t: as long as the spline.
  Spline arc = QuarterCircle(10);
  EXPECT_NEAR(glm::length(arc.EvaluateTangent(0.4f)), arc.GetLength(), 1e-3f);
}

TEST(SplineUp, KnotRotationsGiveTheUpAtKnotsAndASmoothBlendBetween) {
  // Along +z: level at the first knot, rolled 90 degrees (up towards -x) at the second, upside
  // down at the third.
  Spline s({BezierKnot({0, 0, 0}, {0, 0, -3}, {0, 0, 3}), BezierKnot({0, 0, 10}, {0, 0, -3}, {0, 0, 3}, math::Euler(0, 0, 90)),
            BezierKnot({0, 0, 20}, {0, 0, -3}, {0, 0, 3}, math::Euler(0, 0, 180))});
  for (int k = 0; k < 3; ++k) {
    Vec3 expected = math::Rotate(s.GetKnot(k).rotation, math::kUp);
    EXPECT_NEAR(glm::distance(s.EvaluateUpVector(s.KnotToT(k)), expected), 0.0f, 1e-5f) << k;
  }
  // Halfway between two knots by length: halfway between their ups, and unit long.
  Vec3 a = math::Rotate(s.GetKnot(0).rotation, math::kUp), b = math::Rotate(s.GetKnot(1).rotation, math::kUp);
  Vec3 mid = s.EvaluateUpVector(0.5f * s.KnotToT(1));
  EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
  EXPECT_NEAR(math::Angle(mid, a), 45.0f, 0.05f);
  EXPECT_NEAR(math::Angle(mid, b), 45.0f, 0.05f);
  // The roll turns steadily one way and never jumps.
  float previous = 0.0f;
  for (int i = 1; i <= 200; ++i) {
    float t = static_cast<float>(i) / 200.0f;
    float roll = math::Angle(s.EvaluateUpVector(t), math::kUp);
    EXPECT_GE(roll, previous - 1e-3f) << t;
    EXPECT_LT(roll - previous, 3.0f) << t;
    previous = roll;
  }
  EXPECT_NEAR(previous, 180.0f, 0.05f);
}

TEST(SplineKnots, EditsRebuildTheLengthTablesAndTransformCarriesKnots) {
  Spline s({BezierKnot({0, 0, 0}), BezierKnot({0, 0, 10})});
  EXPECT_NEAR(s.GetLength(), 10.0f, 1e-4f);
  s.Add(BezierKnot({0, 0, 30}));
  EXPECT_NEAR(s.GetLength(), 30.0f, 1e-4f);
  s.SetKnot(2, BezierKnot({0, 0, 20}));
  EXPECT_NEAR(s.GetLength(), 20.0f, 1e-4f);
  s.RemoveAt(0);
  EXPECT_NEAR(s.GetLength(), 10.0f, 1e-4f);
  s.setClosed(true);
  EXPECT_NEAR(s.GetLength(), 20.0f, 1e-4f);

  BezierKnot k({1, 0, 0}, {0, 0, -1}, {0, 0, 2}, math::Euler(0, 0, 30));
  engine::Mat4 m = math::TRS({5, 0, 0}, math::Euler(0, 90, 0), Vec3(2));
  BezierKnot moved = k.Transformed(m);
  EXPECT_NEAR(glm::distance(moved.position, math::TransformPoint(m, k.position)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(moved.tangentOut, Vec3(4, 0, 0)), 0.0f, 1e-5f);  // turned and scaled, not moved
  Vec3 up = math::Rotate(moved.rotation, math::kUp);
  EXPECT_NEAR(glm::distance(up, math::Normalized(math::TransformVector(m, math::Rotate(k.rotation, math::kUp)))), 0.0f,
              1e-5f);
}

}  // namespace
