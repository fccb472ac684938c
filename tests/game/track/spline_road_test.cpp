// The road model: fix-ups at creation, segments by knot and by t, road types and their fallbacks.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/spline/spline_container.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::Vec3;

class SplineRoadTest : public TrackTest {
 protected:
  // A road made inactive first, so that its fields are set before it is created.
  SplineRoad& Prepare(int knots, const std::function<void(SplineRoad&)>& configure) {
    engine::SceneObject& o = Make("Road");
    o.SetActive(false);
    auto* c = o.AddComponent<engine::SplineContainer>();
    if (knots > 0) c->AddSpline(std::make_shared<engine::Spline>(Straight({0, 0, 0}, {0, 0, 40}, std::max(knots - 1, 1))));
    if (knots == 1) c->spline()->RemoveAt(1);
    auto* road = o.AddComponent<SplineRoad>();
    configure(*road);
    o.SetActive(true);
    return *road;
  }
};

TEST_F(SplineRoadTest, CreationFillsAnEmptyTypeListAndTheDefaultSegment) {
  SplineRoad& bare = Prepare(5, [](SplineRoad& r) {
    r.roadTypes.clear();
    r.useSegmentedRadius = true;
    r.radius = 7;
    r.defaultRoadTypeID = 3;
    r.enableUndead = true;
  });
  EXPECT_NE(bare.splineContainer, nullptr);
  ASSERT_EQ(bare.roadTypes.size(), 1u);
  EXPECT_EQ(bare.roadTypes[0].typeName, "Default Road");
  EXPECT_EQ(bare.roadTypes[0].typeID, 0);
  ASSERT_EQ(bare.radiusSegments.size(), 1u);
  const KnotRadiusSegment& s = bare.radiusSegments[0];
  EXPECT_EQ(s.knotIndexStart, 0);
  EXPECT_EQ(s.knotIndexEnd, 4);
  EXPECT_EQ(s.radius, 7.0f);
  EXPECT_TRUE(s.enableRadiusLimit);
  EXPECT_TRUE(s.enableUndead);
  EXPECT_EQ(s.roadTypeID, 3);

  // A listed set of types is kept as it is; a one-knot spline gives a segment ending at knot 0.
  SplineRoad& single = Prepare(1, [](SplineRoad& r) {
    r.roadTypes = {{"Ice", 9}};
    r.useSegmentedRadius = true;
  });
  ASSERT_EQ(single.roadTypes.size(), 1u);
  EXPECT_EQ(single.roadTypes[0].typeName, "Ice");
  ASSERT_EQ(single.radiusSegments.size(), 1u);
  EXPECT_EQ(single.radiusSegments[0].knotIndexEnd, 0);
  EXPECT_EQ(Prepare(5, [](SplineRoad&) {}).roadTypes.size(), 5u);
}

TEST_F(SplineRoadTest, SegmentsByKnotAndByT) {
  SplineRoad& road = Prepare(5, [](SplineRoad& r) {
    r.useSegmentedRadius = true;
    r.radius = 20;
    r.radiusSegments = {{0, 2, 5, true, false, 1}, {1, 4, 8, false, true, 2}, {4, 4, 9, true, true, 3}};
  });
  // Overlaps go to the earliest in list order.
  EXPECT_EQ(road.GetSegmentAtKnotIndex(1).radius, 5.0f);
  EXPECT_EQ(road.GetSegmentAtKnotIndex(3).radius, 8.0f);
  EXPECT_EQ(road.GetSegmentAtKnotIndex(4).radius, 8.0f);
  // None matches: the road-wide values over every knot.
  KnotRadiusSegment none = road.GetSegmentAtKnotIndex(7);
  EXPECT_EQ(none.radius, 20.0f);
  EXPECT_EQ(none.knotIndexStart, 0);
  EXPECT_EQ(none.knotIndexEnd, SplineRoad::kWholeRoadEnd);
  // t 1 on five knots asks for knot 4, t -3 for knot 0; t between knots floors.
  EXPECT_EQ(road.GetSegmentAtT(1.0f).roadTypeID, 2);
  EXPECT_EQ(road.GetSegmentAtT(-3.0f).roadTypeID, 1);
  EXPECT_EQ(road.GetSegmentAtT(0.74f).roadTypeID, 1);
  EXPECT_EQ(road.GetSegmentAtT(0.76f).roadTypeID, 2);
  EXPECT_FLOAT_EQ(SplineRoad::KnotIndexToT(road.splineContainer->spline(), 2), 0.5f);
  EXPECT_FLOAT_EQ(SplineRoad::KnotIndexToT(road.splineContainer->spline(), 99), 1.0f);
  EXPECT_EQ(SplineRoad::KnotIndexToT(nullptr, 2), 0.0f);

  // Without segments in use, and without a spline of two knots: the road-wide values.
  road.useSegmentedRadius = false;
  EXPECT_EQ(road.GetSegmentAtKnotIndex(1).radius, 20.0f);
  SplineRoad& single = Prepare(1, [](SplineRoad& r) { r.radius = 4; });
  KnotRadiusSegment whole = single.GetSegmentAtT(0.5f);
  EXPECT_EQ(whole.radius, 4.0f);
  EXPECT_EQ(whole.knotIndexEnd, 0);
}

TEST_F(SplineRoadTest, RoadTypesFallBack) {
  SplineRoad& road = Prepare(2, [](SplineRoad&) {});
  EXPECT_EQ(road.GetRoadTypeName(4), "Bridge");
  EXPECT_EQ(road.GetRoadTypeName(12), "Unknown");
  EXPECT_EQ(road.GetRoadType(12).typeName, "Default Road");
  road.roadTypes.clear();
  RoadType fresh = road.GetRoadType(0);
  EXPECT_EQ(fresh.typeName, "Unknown");
  EXPECT_EQ(fresh.typeID, -1);
  // Reached by name, as data and bindings do.
  engine::Value v = road.type()->FindMethod("GetRoadTypeName")->Invoke(&road, {engine::Value(1)});
  EXPECT_EQ(v.asString(), "Unknown");
}

}  // namespace
}  // namespace skate::testing
