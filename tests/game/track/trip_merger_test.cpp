// The trip merger: joined knots and joint tangents, segment ranges in both modes, the sampled
// track's density and the road settings each sample carries, and the merge's log lines.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_trip.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Vec3;

class TripMergerTest : public TrackTest {
 protected:
  const engine::Spline& Merged(const SplineTripMerger& m) { return *m.mergedContainer->spline(); }
  // Every sample carries the settings of the first range that holds its t.
  void ExpectSamplesCarryTheirRanges(const SplineTripMerger& m) {
    const SampledTrack* track = m.Track(0);
    ASSERT_NE(track, nullptr);
    for (size_t i = 0; i < track->size(); i += 97) {
      CachedSplinePoint p = track->Point(i);
      SegmentRadius s = m.EvaluateSegment(p.t);
      ASSERT_EQ(p.radius, s.radius) << "sample " << i << " t " << p.t;
      ASSERT_EQ(p.enableRadiusLimit, s.enableRadiusLimit) << i;
      ASSERT_EQ(p.enableUndead, s.enableUndead) << i;
      ASSERT_EQ(p.roadTypeID, s.roadTypeID) << i;
    }
  }
};

TEST_F(TripMergerTest, OneRoadKeepsItsKnotsAndIsSampledAboutEveryCentimetre) {
  SplineRoad& road = MakeRoad("Road", {Straight({0, 0, 0}, {0, 3, 120}, 3)}, {8, 2, true, false});
  SplineTripMerger& m = MakeMerger({&road});
  const engine::Spline& s = Merged(m);
  ASSERT_EQ(s.Count(), 4);
  const engine::Spline& source = *road.splineContainer->spline();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetKnot(i).position, source.GetKnot(i).position);
  EXPECT_EQ(s.GetKnot(3).tangentOut, source.GetKnot(3).tangentOut * 0.2f);
  EXPECT_EQ(s.GetKnot(3).tangentIn, source.GetKnot(3).tangentIn);
  ASSERT_EQ(m.segmentRadii.size(), 1u);
  EXPECT_EQ(m.segmentRadii[0].tMin, 0.0f);
  EXPECT_EQ(m.segmentRadii[0].tMax, 1.0f);
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[Merger] Segment 0: t=[0.000000 → 1.000000] | Radius=8.00 | Type=City Street (ID:2) | "
                      "Limit=True | Undead=False"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SplineTripMerger] Caching 1 splines..."));

  // About 150 samples per metre, evenly spread, from t 0 to t 1.
  const float length = s.GetLength();
  const SampledTrack& track = *m.Track(0);
  EXPECT_EQ(track.size(), static_cast<size_t>(std::ceil(1.0f / m.StepT())) + 1);
  EXPECT_NEAR(static_cast<float>(track.size()) / length, 150.0f, 0.1f);
  EXPECT_EQ(m.TotalCachedPoints(), static_cast<int>(track.size()));
  EXPECT_TRUE(log.Has(LogLevel::Info, fmt::format("[SplineTripMerger] Cached {} points", track.size())));
  EXPECT_EQ(track.T(0), 0.0f);
  EXPECT_EQ(track.T(track.size() - 1), 1.0f);
  // Equal steps, but for the last one, which ends at t 1.
  for (size_t i : {size_t{0}, track.size() / 2, track.size() - 3})
    EXPECT_NEAR(engine::math::Distance(track.Position(i), track.Position(i + 1)), 1.0f / 150.0f, 2e-4f) << i;
  CachedSplinePoint mid = track.Point(track.size() / 2);
  EXPECT_NEAR(glm::length(mid.tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(mid.up), 1.0f, 1e-5f);
  EXPECT_EQ(mid.radius, 8.0f);
  EXPECT_EQ(mid.roadTypeID, 2);
  EXPECT_TRUE(mid.enableRadiusLimit);
  // A compact cache: well under 50 bytes a sample.
  EXPECT_LT(m.CacheBytes(), track.size() * 50);
}

TEST_F(TripMergerTest, PlainRoadsMeetAtTheirJoint) {
  SplineRoad& a = MakeRoad("A", {Straight({0, 0, 0}, {0, 0, 60}, 3)}, {6, 1, true, false});
  SplineRoad& b = MakeRoad("B", {Straight({0, 0, 60}, {0, 0, 100}, 2)}, {12, 3, false, true});
  SplineTripMerger& m = MakeMerger({&a, nullptr, &b});
  const engine::Spline& s = Merged(m);
  ASSERT_EQ(s.Count(), 4 + 3 - 1);
  ASSERT_EQ(m.segmentRadii.size(), 2u);
  const float joint = s.KnotToT(3);
  EXPECT_NEAR(joint, 0.6f, 1e-4f);
  EXPECT_EQ(m.segmentRadii[0].tMax, joint);
  EXPECT_EQ(m.segmentRadii[1].tMin, joint);
  EXPECT_EQ(m.segmentRadii[1].tMax, 1.0f);
  // The joint's t belongs to the earlier road.
  EXPECT_EQ(m.EvaluateSegment(joint).radius, 6.0f);
  EXPECT_EQ(m.EvaluateSegment(std::nextafter(joint, 1.0f)).radius, 12.0f);
  ExpectSamplesCarryTheirRanges(m);
  // Curve mode: no knot-range lines.
  EXPECT_FALSE(log.Contains("[Merger] Seg 0"));

  // A segmented road added behind them switches to knot ranges, which still meet at the joint.
  SplineRoad& c = MakeSegmentedRoad("C", {Straight({0, 0, 100}, {0, 0, 140}, 2)}, {9, 0, true, false},
                                    {{0, 1, 4, true, false, 4}, {1, 99, 5, true, false, 2}});
  SplineTripMerger& km = MakeMerger({&a, &b, &c});
  ASSERT_EQ(km.SegmentKnotRanges().size(), 4u);
  EXPECT_EQ(km.SegmentKnotRanges()[0].startKnot, 0);
  EXPECT_EQ(km.SegmentKnotRanges()[0].endKnot, 3);
  EXPECT_EQ(km.SegmentKnotRanges()[1].startKnot, 3);
  EXPECT_EQ(km.SegmentKnotRanges()[1].endKnot, 5);
  // A range past the road's knots ends at its last merged knot.
  EXPECT_EQ(km.SegmentKnotRanges()[3].endKnot, 7);
  EXPECT_EQ(km.segmentRadii[0].tMax, km.segmentRadii[1].tMin);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Merger] Seg 3: Knot [6→7] → t=[0.857143→1.000000] | R=5.00 | Type=City Street"));
  ExpectSamplesCarryTheirRanges(km);
}

TEST_F(TripMergerTest, JointTangentsShortenOnlyNearTheJoint) {
  for (float gap : {49.0f, 50.0f}) {
    SplineRoad& a = MakeRoad("A", {Straight({0, 0, 0}, {0, 0, 30})});
    SplineRoad& b = MakeRoad("B", {Straight({0, 0, 30}, {0, 0, 30 + gap})});
    SplineTripMerger& m = MakeMerger({&a, &b});
    const engine::BezierKnot& second = Merged(m).GetKnot(2);
    const engine::BezierKnot& authored = b.splineContainer->spline()->GetKnot(1);
    EXPECT_EQ(second.tangentIn, gap < 50.0f ? authored.tangentIn * 0.2f : authored.tangentIn) << gap;
  }
}

// Every spline of a segmented road carries the road's settings, and so does any curve its
// ranges leave out: a radius of 0 would count every racer there as fallen.
TEST_F(TripMergerTest, EverySplineOfASegmentedRoadCarriesItsRoadSettings) {
  SplineRoad& road = MakeSegmentedRoad(
      "Segmented", {Straight({0, 0, 0}, {0, 0, 40}, 4), Straight({0, 0, 40}, {0, 0, 80}, 2)}, {11, 3, true, false},
      {{0, 1, 6, true, false, 1}, {3, 4, 7, true, false, 2}});
  SplineTripMerger& m = MakeMerger({&road});
  ExpectSamplesCarryTheirRanges(m);
  const SampledTrack& track = *m.Track(0);
  for (size_t i = 0; i < track.size(); i += 50) ASSERT_GT(track.Radius(i), 0.0f) << "t " << track.T(i);
  auto at = [&](float z) { return track.Point(static_cast<size_t>(m.FindNearestCachedIndex(z / 80.0f))); };
  EXPECT_EQ(at(5).radius, 6.0f);
  EXPECT_EQ(at(25).radius, 11.0f);  // between knots 1 and 3: no authored range
  EXPECT_EQ(at(25).roadTypeID, 3);
  EXPECT_EQ(at(35).radius, 7.0f);
  EXPECT_EQ(at(60).radius, 11.0f);  // the second spline
  EXPECT_EQ(at(60).roadTypeID, 3);
  EXPECT_TRUE(at(60).enableRadiusLimit);
}

// A one-knot spline adds no curve; the roads after it still get their own ranges.
TEST_F(TripMergerTest, AOneKnotSplineDoesNotStallTheRangesOfLaterRoads) {
  SplineRoad& a = MakeRoad("A", {Straight({0, 0, 0}, {0, 0, 30})}, {5, 1, true, false});
  Knots single = {engine::BezierKnot({0, 0, 30})};
  SplineRoad& b = MakeRoad("B", {single}, {6, 2, true, false});
  SplineRoad& c = MakeRoad("C", {Straight({0, 0, 30}, {0, 0, 60})}, {7, 3, true, false});
  SplineRoad& d = MakeRoad("D", {Straight({0, 0, 60}, {0, 0, 90})}, {8, 4, true, false});
  SplineTripMerger& m = MakeMerger({&a, &b, &c, &d});
  ASSERT_EQ(m.segmentRadii.size(), 4u);
  EXPECT_EQ(Merged(m).Count(), 4);
  const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
  EXPECT_NEAR(m.segmentRadii[1].tMin, third, 1e-5f);
  EXPECT_NEAR(m.segmentRadii[1].tMax, third, 1e-5f);
  EXPECT_NEAR(m.segmentRadii[2].tMin, third, 1e-5f);
  EXPECT_NEAR(m.segmentRadii[2].tMax, twoThirds, 1e-5f);
  EXPECT_NEAR(m.segmentRadii[3].tMin, twoThirds, 1e-5f);
  EXPECT_EQ(m.EvaluateSegment(0.5f).radius, 7.0f);
  EXPECT_EQ(m.EvaluateSegment(0.9f).radius, 8.0f);
  ExpectSamplesCarryTheirRanges(m);
}

TEST_F(TripMergerTest, MissingTripsAndShortSplinesMergeNothing) {
  SplineTripMerger& none = MakeMerger({});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[SplineTripMerger] sourceTrip null hoặc không có road."));
  EXPECT_EQ(none.TotalCachedPoints(), 0);
  EXPECT_EQ(none.FindNearestCachedIndex(0.5f), -1);
  EXPECT_EQ(none.GetCachedPoint(3).t, 0.0f);

  // One knot: the first range covers everything, but nothing has length, so nothing is cached.
  SplineRoad& dot = MakeRoad("Dot", {{engine::BezierKnot({0, 0, 5})}});
  SplineTripMerger& m = MakeMerger({&dot});
  ASSERT_EQ(m.segmentRadii.size(), 1u);
  EXPECT_EQ(m.segmentRadii[0].tMax, 1.0f);
  EXPECT_EQ(m.TotalCachedPoints(), 0);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SplineTripMerger] Cached 0 points"));
}

// A level whose merger sits above its roads: the merger is created first, before the roads have
// taken their containers, and still reads them.
TEST_F(TripMergerTest, AMergerCreatedBeforeItsRoadsReadsThem) {
  engine::SceneObject& level = Make("Level");
  level.SetActive(false);
  auto* trip = level.AddComponent<SplineTrip>();
  level.AddComponent<engine::SplineContainer>();
  auto* merger = level.AddComponent<SplineTripMerger>();
  merger->sourceTrip = trip;
  engine::SceneObject& roadObject = Make("Road", &level);
  roadObject.AddComponent<engine::SplineContainer>()->AddSpline(
      std::make_shared<engine::Spline>(Straight({0, 0, 0}, {0, 0, 30})));
  trip->roads.emplace_back(roadObject.AddComponent<SplineRoad>());
  level.SetActive(true);
  EXPECT_NEAR(merger->TotalCachedPoints(), 150 * 30, 2);
}

TEST_F(TripMergerTest, ATrackTooLongToCacheIsRefused) {
  SplineTripMerger& m = MakeMerger({&MakeRoad("Endless", {Straight({0, 0, 0}, {0, 0, 200000})})});
  EXPECT_EQ(m.TotalCachedPoints(), 0);
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[SplineTripMerger] Spline 0 is 200000 m long: too long to cache (at most 15000000 samples)"));
}

TEST_F(TripMergerTest, LookUpsByT) {
  SplineRoad& road = MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 20})});
  SplineTripMerger& m = MakeMerger({&road});
  const SampledTrack& track = *m.Track(0);
  const int last = static_cast<int>(track.size()) - 1;
  EXPECT_EQ(m.FindNearestCachedIndex(1.7f), last);
  EXPECT_EQ(m.FindNearestCachedIndex(-1.0f), 0);
  // Between two samples: the nearer one.
  const float step = m.StepT();
  EXPECT_EQ(m.FindNearestCachedIndex(100.3f * step), 100);
  EXPECT_EQ(m.FindNearestCachedIndex(100.7f * step), 101);
  int spline = -1, index = -1;
  std::optional<CachedSplinePoint> p = m.GetPointAtT(0.5f, spline, index);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(spline, 0);
  EXPECT_NEAR(p->position.z, 10.0f, 0.01f);
  EXPECT_EQ(m.FindNearestCachedIndex(1, 0.5f), -1);
  EXPECT_EQ(m.GetCachedPoint(0, last + 1).t, 0.0f);
  EXPECT_EQ(m.GetRoadTypeName(3), "Dirt Road");
  EXPECT_EQ(m.GetRoadTypeName(42), "Type 42");
  m.DebugEvaluateSegment(0.25f);
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[EvaluateSegment] t=0.2500 → Segment: tMin=0.0000, tMax=1.0000, radius=10.00, type=Default "
                      "Road (ID:0), radiusLimit=True, undead=False"));
}

// Roads in frames of their own are merged into the merger's frame.
TEST_F(TripMergerTest, KnotsAreCarriedIntoTheMergedFrame) {
  SplineRoad& road = MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 20})});
  road.transform().setPosition({5, 1, 0});
  road.transform().setRotation(engine::math::Euler(0, 90, 0));
  SplineTripMerger& m = MakeMerger({&road});
  m.transform().setPosition({0, 1, 0});
  m.MergeSplines();
  const engine::Spline& s = Merged(m);
  EXPECT_NEAR(glm::distance(s.GetKnot(1).position, Vec3(25, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(glm::normalize(s.GetKnot(1).tangentIn), Vec3(-1, 0, 0)), 0.0f, 1e-4f);
  // Cached samples stay in the merged frame; the world sees them through its transform.
  EXPECT_NEAR(m.GetCachedPoint(0).position.x, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace skate::testing
