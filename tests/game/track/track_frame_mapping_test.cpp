// The track-frame mapping: the mover's velocity held inside 95 % of the road's half-width, scaled
// on slopes, silenced below the safe depth, and the direction-change signal; steering directions
// and joystick input in the track frame.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/transform.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

class TrackFrameMappingTest : public TrackTest {
 protected:
  // A follower stepped once on a straight along +z (right vector (-1, 0, 0)), `side` metres left
  // of the centre line.
  SplineTripProcessor& OnStraight(float side, TrackTest::RoadSettings road = {10, 0, true, false}) {
    SplineTripMerger& track = MakeMerger({&MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 100}, 2)}, road)});
    SplineTripProcessor& f = MakeFollower(&track, {-side, 0, 50});
    Step();
    Watch(f);
    return f;
  }
  void Watch(SplineTripProcessor& f) {
    answer.reset();
    f.OnProcessedVelocity += [this](Vec3 v) { answer = v; };
    f.OnVelocityBlockedByRadius += [this] { ++blocked; };
    f.OnVelocityStopBlockedByRadius += [this] { ++unblocked; };
    f.OnOutOfSafeRadius += [this] { ++fallen; };
    f.OnDirChanged += [this](float v) { dirChanged.push_back(v); };
  }
  static void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << math::ToString(a) << " vs " << math::ToString(b);
  }

  std::optional<Vec3> answer;
  int blocked = 0, unblocked = 0, fallen = 0;
  std::vector<float> dirChanged;
};

TEST_F(TrackFrameMappingTest, OutwardMotionIsDroppedAtTheEdge) {
  struct Case {
    float side;
    Vec3 velocity;
    bool freeRadius, limit;
    Vec3 expected;
    bool isBlocked;
  } cases[] = {
      {9.6f, {-3, 0, 4}, false, true, {0, 0, 5}, true},     // left edge, moving out: full speed along
      {9.4f, {-3, 0, 4}, false, true, {-3, 0, 4}, false},   // not yet at 95 %
      {9.6f, {3, 0, 4}, false, true, {3, 0, 4}, false},     // moving back in
      {-9.6f, {3, 0, 4}, false, true, {0, 0, 5}, true},     // right edge, moving out
      {9.6f, {-3, 0, 4}, true, true, {-3, 0, 4}, false},    // free-radius mode
      {9.6f, {-3, 0, 4}, false, false, {-3, 0, 4}, false},  // a road without the limit
      {9.6f, {0, 0, 0}, false, true, {0, 0, 0}, false},     // no motion: handed back as it is
  };
  for (const Case& c : cases) {
    SplineTripProcessor& f = OnStraight(c.side, {10, 0, c.limit, false});
    f.is_on_free_on_air = true;
    f.SetFreeRadius(c.freeRadius);
    blocked = unblocked = 0;
    f.ProcessVelocity(c.velocity);
    ASSERT_TRUE(answer.has_value());
    ExpectNear(*answer, c.expected);
    EXPECT_EQ(blocked, c.isBlocked ? 1 : 0) << c.side;
    EXPECT_EQ(unblocked, c.isBlocked ? 0 : 1) << c.side;
    ExpectNear(State<Vec3>(f, "cachedSplineVelocity"), c.expected);
  }
}

TEST_F(TrackFrameMappingTest, SlopesScaleTheSpeed) {
  // 30 degrees up, 30 degrees down, and a scale steep enough to reach the floor.
  struct Case {
    Vec3 from, to;
    float scale;
    float expectedSpeed;
  } cases[] = {{{0, 0, 0}, {0, 50, 86.60254f}, 0.3f, 8.5f},
               {{0, 50, 0}, {0, 0, 86.60254f}, 0.3f, 11.5f},
               {{0, 0, 0}, {0, 50, 86.60254f}, 2.0f, 0.5f}};
  for (const Case& k : cases) {
    SplineTripMerger& track = MakeMerger({&MakeRoad("Slope", {Straight(k.from, k.to)})});
    SplineTripProcessor& f = MakeFollower(&track, (k.from + k.to) * 0.5f);
    f.slopeGravityScale = k.scale;
    Step();
    Watch(f);
    const Vec3 along = glm::normalize(k.to - k.from);
    f.ProcessVelocity(10.0f * along);
    ASSERT_TRUE(answer.has_value());
    EXPECT_NEAR(glm::length(*answer), k.expectedSpeed, 1e-3f);
    ExpectNear(glm::normalize(*answer), along);
  }
}

TEST_F(TrackFrameMappingTest, AFallBelowTheSafeDepthIsReportedOnce) {
  SplineTripMerger& track =
      MakeMerger({&MakeRoad("Wide", {Straight({0, 0, 0}, {0, 0, 100})}, {100, 0, true, false})});
  SplineTripProcessor& f = MakeFollower(&track, {0, -60, 50});
  Step();
  Watch(f);
  std::vector<float> angles;
  f.onDeltaAngle += [&](float a) { angles.push_back(a); };
  SetState(f, "smoothDeltaAngle", 4.0f);
  f.ProcessVelocity({0, 0, 10});
  f.ProcessVelocity({0, 0, 10});
  EXPECT_EQ(fallen, 1);
  EXPECT_EQ(angles, std::vector<float>{0.0f});
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(State<float>(f, "smoothDeltaAngle"), 0.0f);
  EXPECT_EQ(State<Vec3>(f, "last"), Vec3(0.0f));
  // Back above the limit (50 m below the centre for this radius): answers again; a new fall is
  // reported again.
  f.transform().setPosition({0, -49, 50});
  f.ProcessVelocity({0, 0, 10});
  EXPECT_TRUE(answer.has_value());
  f.transform().setPosition({0, -51, 50});
  f.ProcessVelocity({0, 0, 10});
  EXPECT_EQ(fallen, 2);

  // On a narrow road the limit is radius x 10.5 below the centre.
  SplineTripProcessor& narrow = OnStraight(0.0f, {2, 0, true, false});
  narrow.transform().setPosition({0, -20, 50});
  fallen = 0;
  narrow.ProcessVelocity({0, 0, 10});
  EXPECT_EQ(fallen, 0);
  narrow.transform().setPosition({0, -21.5f, 50});
  narrow.ProcessVelocity({0, 0, 10});
  EXPECT_EQ(fallen, 1);
}

TEST_F(TrackFrameMappingTest, UndeadRoadsAndInvalidDataLeaveTheCallerAlone) {
  SplineTripProcessor& undead = OnStraight(9.8f, {10, 0, true, true});
  undead.ProcessVelocity({-3, 0, 4});
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(blocked + unblocked, 0);

  SplineTripProcessor& idle = MakeFollower(nullptr, {0, 0, 0});
  int raised = 0;
  idle.OnProcessedVelocity += [&](Vec3) { ++raised; };
  idle.OnProcessedDirection += [&](Vec3) { ++raised; };
  idle.OnProcessedJoystick += [&](Vec2) { ++raised; };
  idle.ProcessVelocity({1, 0, 1});
  idle.ProcessDirection({1, 0, 1});
  idle.ProcessJoystick({1, 1});
  EXPECT_EQ(raised, 0);
}

TEST_F(TrackFrameMappingTest, TheDirectionChangeSignal) {
  SplineTripProcessor& f = OnStraight(0.0f);
  // Slow bodies zero the smoothed turn angle and repeat the last signal.
  SetState(f, "smoothDeltaAngle", 3.0f);
  SetState(f, "smoothDirChangedX", 1.5f);
  f.ProcessVelocity({0, 0, 0.5f});
  EXPECT_TRUE(answer.has_value());
  EXPECT_EQ(State<float>(f, "smoothDeltaAngle"), 0.0f);
  EXPECT_EQ(dirChanged, std::vector<float>{1.5f});
  // The first sample only takes the tangent: the change stays 0 and the signal eases to it.
  for (int i = 0; i < 10; ++i) f.ProcessVelocity({0, 0, 10});
  EXPECT_EQ(State<float>(f, "lastDeltaX"), 0.0f);
  EXPECT_LT(dirChanged.back(), 1.5f);
  EXPECT_GT(dirChanged.back(), 0.0f);

  // Along a left turn the tangent's x falls: a negative change.
  Knots arc = Arc({0, 0, 0}, 90.0f, 30.0f);
  SplineTripMerger& track = MakeMerger({&MakeRoad("Curve", {arc})});
  const engine::Spline& spline = *track.mergedContainer->spline();
  SplineTripProcessor& g = MakeFollower(&track, spline.EvaluatePosition(0.0f));
  Step();
  Watch(g);
  for (int i = 1; i <= 20; ++i) {
    g.transform().setPosition(spline.EvaluatePosition(static_cast<float>(i) * 0.4f / spline.GetLength()));
    Step();
    g.ProcessVelocity(20.0f * g.GetCachedTangentW());
  }
  EXPECT_LT(State<float>(g, "lastDeltaX"), -1.0f);
  EXPECT_LT(dirChanged.back(), 0.0f);
}

TEST_F(TrackFrameMappingTest, DirectionsAndJoysticksInTheTrackFrame) {
  struct Case {
    float side;
    Vec3 direction;
    Vec3 expected;
    bool isBlocked;
  } directions[] = {
      {9.6f, {0.6f, 0, 0.8f}, {-0.6f, 0, 0.8f}, false},  // the full radius counts, not 95 %
      {10.0f, {0.6f, 0, 0.8f}, {0, 0, 1}, true},
      {-10.0f, {-0.6f, 0, 0.8f}, {0, 0, 1}, true},
      {0.0f, {0.001f, 5, 0.001f}, {-0.001f, 0, 0.001f}, false},  // y ignored; too short to normalise
  };
  for (const Case& c : directions) {
    SplineTripProcessor& f = OnStraight(c.side, {10, 0, false, false});
    std::optional<Vec3> got;
    int wasBlocked = 0;
    f.OnProcessedDirection += [&](Vec3 v) { got = v; };
    f.OnDirectionBlockedByRadius += [&] { ++wasBlocked; };
    f.ProcessDirection(c.direction);
    ASSERT_TRUE(got.has_value());
    ExpectNear(*got, c.expected);
    EXPECT_EQ(wasBlocked, c.isBlocked ? 1 : 0) << c.side;
  }

  struct Stick {
    float side;
    Vec2 input, expected;
    bool isBlocked;
  } sticks[] = {
      {10.0f, {1, 0}, {-1, 0}, true},  // reported, not changed
      {10.0f, {-1, 0}, {1, 0}, false},
      {0.0f, {0, 0.005f}, {0, 0.005f}, false},  // too short to normalise
      {0.0f, {3, 4}, {-0.6f, 0.8f}, false},
  };
  for (const Stick& c : sticks) {
    SplineTripProcessor& f = OnStraight(c.side);
    std::optional<Vec2> got;
    int wasBlocked = 0;
    f.OnProcessedJoystick += [&](Vec2 v) { got = v; };
    f.OnJoystickBlockedByRadius += [&] { ++wasBlocked; };
    f.ProcessJoystick(c.input);
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(glm::distance(*got, c.expected), 0.0f, 1e-5f) << c.input.x << "," << c.input.y;
    EXPECT_EQ(wasBlocked, c.isBlocked ? 1 : 0);
  }
}

}  // namespace
}  // namespace skate::testing
