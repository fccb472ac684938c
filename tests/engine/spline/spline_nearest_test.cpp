// Nearest points of a spline to a point and to a ray: an S-bend, and a track that passes over itself.

#include <gtest/gtest.h>

#include "engine/spline/spline.h"

namespace {

using engine::BezierKnot;
using engine::Spline;
using engine::Vec3;
namespace math = engine::math;

const Vec3 kDown(0, -1, 0);

Spline SCurve() {
  return Spline({BezierKnot({0, 0, 0}, {0, 0, -5}, {0, 0, 15}), BezierKnot({20, 0, 30}, {0, 0, -12}, {0, 0, 12}),
                 BezierKnot({0, 0, 60}, {0, 0, -15}, {0, 0, 5})});
}

// Runs along +z through the origin at ground level, loops round to the right and climbs, and comes
// back along -x across the origin 10 m higher: the ground pass lies under the bridge pass.
Spline Overpass() {
  return Spline({BezierKnot({0, 0, -40}, {0, 0, -10}, {0, 0, 10}),   // 0
                 BezierKnot({0, 0, 0}, {0, 0, -10}, {0, 0, 10}),     // 1: ground pass
                 BezierKnot({30, 4, 40}, {-15, 0, 0}, {15, 0, 0}),   // 2
                 BezierKnot({60, 8, 10}, {0, 0, 15}, {0, 0, -15}),   // 3
                 BezierKnot({40, 10, 0}, {10, 0, 0}, {-10, 0, 0}),   // 4
                 BezierKnot({0, 10, 0}, {10, 0, 0}, {-10, 0, 0}),    // 5: bridge pass
                 BezierKnot({-40, 10, 0}, {10, 0, 0}, {-10, 0, 0})});
}

// A point off the S-bend, square to it at the given t, and the nearest answers for it.
TEST(SplineNearest, PointAndDownwardRayOnAnSCurve) {
  Spline s = SCurve();
  for (float t : {0.0f, 0.13f, 0.35f, 0.5f, 0.72f, 0.9f, 1.0f}) {
    SCOPED_TRACE(t);
    Vec3 on = s.EvaluatePosition(t);
    Vec3 side = math::Normalized(math::Cross(s.EvaluateUpVector(t), s.EvaluateTangent(t)));
    // Inside the bend only: off its outer side a point has a single nearest curve point too.
    Vec3 off = on + side * 1.5f;
    auto byPoint = s.GetNearestPoint(off + Vec3(0, 2, 0));
    EXPECT_NEAR(byPoint.t, t, 2e-4f);
    EXPECT_NEAR(byPoint.distance, glm::length(Vec3(0, 2, 0) + side * 1.5f), 1e-3f);
    EXPECT_NEAR(glm::distance(byPoint.position, on), 0.0f, 0.01f);

    // A ray from high above the spline point, straight down, meets it.
    auto byRay = s.GetNearestPointToRay(on + Vec3(0, 1000, 0), kDown);
    EXPECT_NEAR(byRay.t, t, 2e-4f);
    EXPECT_NEAR(byRay.distance, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(byRay.position, on), 0.0f, 0.01f);
  }
}

TEST(SplineNearest, MoreResolutionAndIterationsNeverMakeItWorse) {
  Spline s = SCurve();
  Vec3 target(7, 3, 21);
  float previous = 1e9f;
  for (auto [resolution, iterations] : {std::pair{1, 0}, {2, 1}, {4, 2}, {8, 4}}) {
    auto n = s.GetNearestPoint(target, resolution, iterations);
    EXPECT_LE(n.distance, previous + 1e-5f) << resolution << " " << iterations;
    previous = n.distance;
  }
  // The default already lands on the true minimum: no nearby t is nearer.
  auto best = s.GetNearestPoint(target);
  for (float dt : {-1e-3f, 1e-3f}) EXPECT_GE(glm::distance(s.EvaluatePosition(best.t + dt), target), best.distance);
}

TEST(SplineNearest, ATrackPassingOverItselfAnswersForTheRightLayer) {
  Spline s = Overpass();
  const float ground = s.KnotToT(1), bridge = s.KnotToT(5);
  struct Case {
    const char* what;
    bool ray;
    Vec3 where;  // the point, or the ray's origin (rays point straight down)
    float t;
    float distance;
  };
  const Case cases[] = {
      {"a racer on the ground pass", false, {0, 0.5f, 0}, ground, 0.5f},
      {"a racer on the bridge", false, {0, 10.5f, 0}, bridge, 0.5f},
      // Both passes lie on the ray: the one the ray meets first.
      {"a ray through both passes", true, {0, 1000, 0}, bridge, 0.0f},
      // 3 m before the crossing on the (straight) ground pass the bridge is 3 m off the ray, and the
      // other way round 3 m before the crossing on the bridge.
      {"a ray beside the bridge", true, {0, 1000, -3}, s.GetNearestPoint({0, 0, -3}).t, 0.0f},
      {"a ray beside the ground pass", true, {3, 1000, 0}, s.GetNearestPoint({3, 10, 0}).t, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = c.ray ? s.GetNearestPointToRay(c.where, kDown) : s.GetNearestPoint(c.where);
    EXPECT_TRUE(n.found);
    EXPECT_NEAR(n.t, c.t, 2e-4f);
    EXPECT_NEAR(n.distance, c.distance, 1e-3f);
  }
  // The last two land on the passes they should.
  EXPECT_LT(s.GetNearestPointToRay({0, 1000, -3}, kDown).position.y, 1e-3f);
  EXPECT_GT(s.GetNearestPointToRay({3, 1000, 0}, kDown).position.y, 10.0f - 1e-3f);
}

TEST(SplineNearest, RaysPointingAwayMeasureFromTheirOrigin) {
  Spline line({BezierKnot({0, 0, 0}, {}, {0, 0, 3}), BezierKnot({0, 0, 10}, {0, 0, -3}, {})});
  // Pointing up from below the line: only the origin can be near.
  auto n = line.GetNearestPointToRay({0, -2, 4}, kDown);
  EXPECT_NEAR(n.distance, 2.0f, 1e-3f);
  EXPECT_NEAR(n.t, 0.4f, 1e-3f);
  // A zero direction asks for the origin's nearest point.
  auto p = line.GetNearestPointToRay({1, 0, 7}, Vec3(0));
  EXPECT_NEAR(p.t, 0.7f, 1e-3f);
}

}  // namespace
