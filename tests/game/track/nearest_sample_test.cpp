// The follower's nearest-sample search: the short forward window of every step (ties, reach,
// no way back), and the search of the whole track at the first step, on the test level with
// its overpass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_trip.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::Vec3;

class NearestSampleTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    SplineRoad& road = MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 100}, 2)});
    merger = &MakeMerger({&road});
    track = merger->Track(0);
  }
  int Scan(float z, int lastIndex) {
    CachedSplinePoint p;
    int index = -1;
    merger->FindNearestPointFromCache(Vec3(0.3f, 0.5f, z), lastIndex, p, index);
    return index;
  }
  // The sample at distance z along the straight.
  int At(float z) const { return merger->FindNearestCachedIndex(z / 100.0f); }

  SplineTripMerger* merger = nullptr;
  const SampledTrack* track = nullptr;
};

TEST_F(NearestSampleTest, TheWindowLooksAheadInStridesOfSixtyUpToThreeHundred) {
  const int from = At(20);
  struct Case {
    float z;
    int expected;
  } cases[] = {
      {20.0f, from},        // on the spot
      {20.25f, from + 60},  // the nearest stride
      {20.1f, from},
      {20.9f, from + 120},  // the nearest stride, not the nearest sample
      {25.0f, from + 300},  // 5 m ahead: as far as the window reaches (2 m)
      {10.0f, from},        // behind: the index never moves back
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.z, from), c.expected) << "z " << c.z;
  // Past the end the scan starts from the last sample.
  const int last = static_cast<int>(track->size()) - 1;
  EXPECT_EQ(Scan(100.0f, last + 500), last);
  EXPECT_EQ(Scan(99.0f, last - 10), last - 10);
}

TEST(SampledTrackTest, TheFirstOfTwoEquallyNearSamplesWins) {
  // Samples 1/32 m apart (exact in binary), so a point halfway between two strides is exactly as
  // near to both.
  SampledTrack track;
  track.Reset(0, 1.0f / 199.0f, 1.0f / 32.0f, 200, {});
  for (int i = 0; i < 200; ++i) track.Add({0, 0, static_cast<float>(i) / 32.0f}, {0, 0, 1}, {0, 1, 0}, SampledTrack::kNoSegment);
  const engine::Mat4 identity(1.0f);
  EXPECT_EQ(track.ScanForward(identity, {0.5f, 0, 60.0f / 64.0f + 10.0f / 32.0f}, 10, 60, 300), 10);
  EXPECT_EQ(track.ScanForward(identity, {0.5f, 0, 61.0f / 64.0f + 10.0f / 32.0f}, 10, 60, 300), 70);
  EXPECT_EQ(track.NearestToPoint(identity, {0, 0, 1.0f / 64.0f}), 0);
  // Outside every range: radius 0, no limit, no undead, road type 0.
  CachedSplinePoint p = track.Point(7);
  EXPECT_EQ(p.radius, 0.0f);
  EXPECT_FALSE(p.enableRadiusLimit);
  EXPECT_EQ(p.roadTypeID, 0);
}

TEST_F(NearestSampleTest, AFollowerScansAheadAndKeepsItsIndexWhenGoingBack) {
  SplineTripProcessor& f = MakeFollower(merger, {0, 0, 50});
  Step();
  EXPECT_NEAR(f.GetCachedNearestT(), 0.5f, 1e-4f);
  const int first = f.GetLastCachedIndex();
  f.transform().setPosition({0, 0, 50.9f});
  Step();
  EXPECT_EQ(f.GetLastCachedIndex(), first + 120);  // 0.8 m, in strides of 0.4 m
  f.transform().setPosition({0, 0, 40});
  Step();
  EXPECT_EQ(f.GetLastCachedIndex(), first + 120);
  // With `off` every step searches the whole track, so it may go back.
  f.off = true;
  Step();
  EXPECT_NEAR(f.GetCachedNearestT(), 0.4f, 1e-4f);
}

// The test level: a road under the bridge of another.
class TestLevelTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    auto* level = world().assets().Load<engine::Template>("levels/TrackTestLevel.json");
    ASSERT_NE(level, nullptr);
    root = &world().Instantiate(*level);
    merger = root->Find("TrackMerger")->GetComponent<SplineTripMerger>();
    ASSERT_NE(merger, nullptr);
    ASSERT_GT(merger->TotalCachedPoints(), 0);
  }
  engine::SceneObject* root = nullptr;
  SplineTripMerger* merger = nullptr;
};

TEST_F(TestLevelTest, TheFirstGuessFindsTheRoadTheRacerIsOnUnderAndOverTheBridge) {
  const Vec3 below(0, -7, 230), above(0, 2, 230);
  const engine::Spline& merged = *merger->mergedContainer->spline();
  // The ray from high above meets the bridge first, also for the racer below it.
  const float rayT = merged.GetNearestPointToRay(below + Vec3(0, 1000, 0), {0, -1, 0}).t;
  ASSERT_NEAR(rayT, merged.GetNearestPoint(above).t, 1e-3f);
  ASSERT_GT(rayT - merged.GetNearestPoint(below).t, 0.3f);

  // Where the racer is, and the point of its road under or over it.
  struct Case {
    Vec3 position;
    Vec3 onRoad;
  } cases[] = {
      {below, below},
      {below + Vec3(6.5f, 0.2f, 0), below},                       // at the edge of the road below
      {below + Vec3(0, 2.5f, 0), below},                          // jumping, still well under the bridge
      {above, above},
      {above + Vec3(-4, 0.1f, 1), above + Vec3(-4, 0, 0)},        // off the bridge's centre line
      {above + Vec3(0, 6, 0), above},                             // in the air over the bridge
  };
  for (const Case& c : cases) {
    CachedSplinePoint p;
    int index = -1;
    merger->FindNearestPointFromCache(c.position, -1, p, index);
    ASSERT_GE(index, 0);
    EXPECT_NEAR(p.t, merged.GetNearestPoint(c.onRoad).t, 2.0f / (150.0f * merged.GetLength()))
        << engine::math::ToString(c.position);
  }
  // Over no road at all: the point of the track straight below, as seen from above.
  CachedSplinePoint p;
  int index = -1;
  merger->FindNearestPointFromCache(Vec3(300, 0, 100), -1, p, index);
  EXPECT_NEAR(p.t, merged.GetNearestPointToRay(Vec3(300, 1000, 100), {0, -1, 0}).t, 1e-4f);
}

// The test level: three roads (the second segmented, over two splines; the third crossing the first
// on a bridge), about 1.5 km, banked and sloped, and every sample on a road of its own width.
TEST_F(TestLevelTest, TheLevelIsARealTrack) {
  const engine::Spline& merged = *merger->mergedContainer->spline();
  EXPECT_EQ(root->Find("Trip")->GetComponent<SplineTrip>()->roads.size(), 3u);
  EXPECT_NEAR(merged.GetLength(), 1500.0f, 100.0f);
  const SampledTrack& track = *merger->Track(0);
  float steepest = 0, mostBanked = 0, narrowest = 1e9f, widest = 0;
  for (size_t i = 0; i < track.size(); i += 10) {
    CachedSplinePoint p = track.Point(i);
    ASSERT_GT(p.radius, 0.0f) << "t " << p.t;
    ASSERT_EQ(p.radius, merger->EvaluateSegment(p.t).radius);
    steepest = std::max(steepest, std::fabs(p.tangent.y));
    mostBanked = std::max(mostBanked, engine::math::Angle(p.up, engine::math::kUp) -
                                          std::asin(std::fabs(p.tangent.y)) * engine::math::kRad2Deg);
    narrowest = std::min(narrowest, p.radius);
    widest = std::max(widest, p.radius);
  }
  EXPECT_GT(steepest, 0.05f);
  EXPECT_GT(mostBanked, 8.0f);
  EXPECT_LT(narrowest, widest);
  // The segmented road's second spline carries the road's own settings.
  CachedSplinePoint lead = track.Point(static_cast<size_t>(merger->FindNearestCachedIndex(
      merged.GetNearestPoint(Vec3(-65, 1.5f, 230)).t)));
  EXPECT_EQ(lead.radius, 11.0f);
  EXPECT_EQ(lead.roadTypeID, 2);
}

TEST_F(TestLevelTest, TheSceneRacersFindTheirOwnRoads) {
  world().Destroy(root);
  Step();
  ASSERT_TRUE(world().LoadScene("TrackTest"));
  Step();
  auto* below = world().FindObject("RacerBelow")->GetComponent<SplineTripProcessor>();
  auto* above = world().FindObject("RacerAbove")->GetComponent<SplineTripProcessor>();
  ASSERT_TRUE(below->IsDataValid());
  ASSERT_TRUE(above->IsDataValid());
  // Road ids: the road below is a Default Road, the bridge a Bridge.
  EXPECT_EQ(below->GetCachedRoadTypeID(), 0);
  EXPECT_EQ(above->GetCachedRoadTypeID(), 4);
  EXPECT_LT(below->GetCachedSplineCenter().y, -6.0f);
  EXPECT_GT(above->GetCachedSplineCenter().y, 1.0f);
  EXPECT_LT(below->GetCachedNearestT(), above->GetCachedNearestT());
}

}  // namespace
}  // namespace skate::testing
