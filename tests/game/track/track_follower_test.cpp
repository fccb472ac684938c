// The follower's fixed step: validity, the track frame and side distance on a straight and on a
// banked curve, the order of its callbacks, the turn angle, checkpoints, drift start and end, and
// road-type changes with the ground state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/spline/spline_container.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Vec3;
namespace math = engine::math;

class TrackFollowerTest : public TrackTest {
 protected:
  SplineTripMerger& StraightTrack(float radius = 10.0f) {
    return MakeMerger({&MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 200}, 4)}, {radius, 1, true, false})});
  }
  // Moves the racer along +z by `metres` a step, for `steps` steps.
  void Ride(SplineTripProcessor& f, float metres, int steps) {
    for (int i = 0; i < steps; ++i) {
      f.transform().setPosition(f.transform().position() + Vec3(0, 0, metres));
      Step();
    }
  }
};

TEST_F(TrackFollowerTest, NothingHappensUntilTheTrackIsCached) {
  SplineTripMerger& empty = MakeMerger({});
  SplineTripProcessor& f = MakeFollower(&empty, {0, 0, 5});
  int raised = 0;
  f.OnSplineCenter += [&](Vec3) { ++raised; };
  f.onDeltaAngle += [&](float) { ++raised; };
  Step(3);
  EXPECT_FALSE(f.IsDataValid());
  EXPECT_EQ(f.GetCachedNearestT(), -1.0f);
  EXPECT_EQ(f.GetLastCachedIndex(), -1);
  EXPECT_EQ(raised, 0);
  // Without a track at all, and once it has one.
  SplineTripProcessor& g = MakeFollower(nullptr, {0, 0, 5});
  Step();
  EXPECT_FALSE(g.IsDataValid());
  g.data = &StraightTrack();
  Step();
  EXPECT_TRUE(g.IsDataValid());
  EXPECT_NEAR(g.GetCachedNearestT(), 5.0f / 200.0f, 1e-4f);
}

TEST_F(TrackFollowerTest, TheFrameOnAStraight) {
  SplineTripMerger& track = StraightTrack();
  struct Case {
    Vec3 position;
    float side;  // positive: left of the centre line
  } cases[] = {{{0, 0, 50}, 0.0f}, {{-2, 0, 50}, 2.0f}, {{3, 0.4f, 80}, -3.0f}};
  for (const Case& c : cases) {
    SplineTripProcessor& f = MakeFollower(&track, c.position);
    Step();
    EXPECT_NEAR(f.GetCachedSideDist(), c.side, 1e-3f) << math::ToString(c.position);
    EXPECT_NEAR(glm::distance(f.GetCachedSplineCenter(), Vec3(0, 0, c.position.z)), 0.0f, 1e-3f);
    EXPECT_EQ(f.GetCachedNearestPointWorld(), f.GetCachedSplineCenter());
    EXPECT_NEAR(glm::distance(f.GetCachedTangentW(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(f.GetCachedRightW(), Vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(f.GetCachedUpW(), Vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(State<float>(f, "cachedUpAngle"), 0.0f, 1e-3f);
    EXPECT_EQ(f.GetCachedRadius(), 10.0f);
    EXPECT_EQ(f.GetCachedRoadTypeID(), 1);
    EXPECT_NEAR(glm::distance(f.GetCachedDelta(), c.position - f.GetCachedSplineCenter()), 0.0f, 1e-5f);
  }
}

TEST_F(TrackFollowerTest, TheFrameOnABankedCurve) {
  // A left turn banked by 10 degrees; the racer at the knot at 45 degrees.
  Knots arc = Arc({0, 0, 0}, 90.0f, 40.0f, 10.0f);
  SplineTripMerger& track = MakeMerger({&MakeRoad("Curve", {arc})});
  const engine::BezierKnot& knot = arc[3];
  const Vec3 up = math::Rotate(knot.rotation, math::kUp);
  const Vec3 right = math::Normalized(math::Cross(glm::normalize(knot.tangentOut), up));
  for (float side : {0.0f, 2.0f, -1.5f}) {
    SplineTripProcessor& f = MakeFollower(&track, knot.position + side * right);
    Step();
    EXPECT_NEAR(State<float>(f, "cachedUpAngle"), 10.0f, 0.05f) << side;
    EXPECT_NEAR(f.GetCachedSideDist(), side, 0.01f) << side;
    EXPECT_NEAR(glm::distance(f.GetCachedRightW(), right), 0.0f, 0.01f);
    // The right vector points to the inside of a left turn, and stays square to the tangent.
    EXPECT_NEAR(glm::dot(f.GetCachedRightW(), f.GetCachedTangentW()), 0.0f, 1e-5f);
  }
}

TEST_F(TrackFollowerTest, CallbacksComeInTheirOrder) {
  SplineTripMerger& track = StraightTrack();
  SplineTripProcessor& f = MakeFollower(&track, {1, 0, 30});
  std::vector<std::string> seen;
  auto note = [&](const char* name) { return [&seen, name](auto&&...) { seen.push_back(name); }; };
  f.OnRoadTypeChanged += note("OnRoadTypeChanged");
  f.onDeltaAngle += note("onDeltaAngle");
  f.onDeltaAngleRaw += note("onDeltaAngleRaw");
  f.OnSplineCenter += note("OnSplineCenter");
  f.OnSplineRadius += note("OnSplineRadius");
  f.OnSplineDirection += note("OnSplineDirection");
  f.OnSplineTangent += note("OnSplineTangent");
  f.OnSplineRight += note("OnSplineRight");
  f.OnSplineUp += note("OnSplineUp");
  f.OnSplineVelocity += note("OnSplineVelocity");
  f.OnSplineNearestT += note("OnSplineNearestT");
  f.OnNearestPointLocal += note("OnNearestPointLocal");
  f.OnNearestPointWorld += note("OnNearestPointWorld");
  f.OnSplineSideDist += note("OnSplineSideDist");
  f.OnSplineUpAngle.AddListener(note("OnSplineUpAngle"));
  f.SetGround(true);
  Step();
  const std::vector<std::string> expected = {
      "OnRoadTypeChanged", "onDeltaAngle",     "onDeltaAngleRaw", "OnSplineCenter",      "OnSplineRadius",
      "OnSplineDirection", "OnSplineTangent",  "OnSplineRight",   "OnSplineUp",          "OnSplineVelocity",
      "OnSplineNearestT",  "OnNearestPointLocal", "OnNearestPointWorld", "OnSplineSideDist", "OnSplineUpAngle"};
  EXPECT_EQ(seen, expected);
  // The binder reaches the callbacks by name, with their argument types.
  const engine::EventInfo* side = f.type()->FindEvent("OnSplineSideDist");
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->params, std::vector<const engine::TypeInfo*>{engine::types::Float()});
  EXPECT_NE(f.type()->FindEvent("onDriftEnd"), nullptr);
  EXPECT_EQ(f.type()->FindField("OnSplineUpAngle")->type->kind(), engine::TypeKind::WiredEvent);
}

// The turn angle: 0 at the first step whatever the direction of the track; positive where the
// track bends left, negative where it bends right.
TEST_F(TrackFollowerTest, TurnAngles) {
  // Downhill toward -x and -z: every component of the tangent is negative.
  SplineTripMerger& down = MakeMerger({&MakeRoad("Down", {Straight({0, 0, 0}, {-60, -10, -60})})});
  SplineTripProcessor& first = MakeFollower(&down, {-30, -5, -30});
  Step();
  EXPECT_EQ(State<float>(first, "newDAngle"), 0.0f);
  EXPECT_EQ(first.GetCachedDeltaAngle(), 0.0f);

  for (float degrees : {120.0f, -120.0f}) {
    Knots arc = Arc({0, 0, 0}, degrees, 15.0f);
    SplineTripMerger& track = MakeMerger({&MakeRoad("Curve", {arc})});
    const engine::Spline& spline = *track.mergedContainer->spline();
    SplineTripProcessor& f = MakeFollower(&track, spline.EvaluatePosition(0.05f));
    f.SetGround(true);
    Step();
    // Along the curve at 40 m/s: the window moves 0.8 m a step.
    for (int i = 1; i <= 20; ++i) {
      f.transform().setPosition(spline.EvaluatePosition(0.05f + static_cast<float>(i) * 0.8f / spline.GetLength()));
      Step();
    }
    const float sign = degrees > 0 ? 1.0f : -1.0f;
    EXPECT_GT(sign * State<float>(f, "newDAngle"), 2.0f) << degrees;
    EXPECT_GT(sign * f.GetCachedDeltaAngle(), 0.95f) << degrees;
    EXPECT_GT(sign * State<float>(f, "smoothDeltaAngle"), 1.0f) << degrees;
    EXPECT_GT(sign * State<float>(f, "smoothRawDeltaAngle"), 0.0f) << degrees;
  }
}

TEST_F(TrackFollowerTest, Checkpoints) {
  SplineTripMerger& track = StraightTrack();
  SplineTripProcessor& f = MakeFollower(&track, {0, 30, 20});  // in the air
  f.SetCheckpointDistance(10);
  Step();
  // The first valid step takes one at once, in the air too.
  EXPECT_EQ(f.GetCheckpointIndex(), f.GetLastCachedIndex());
  EXPECT_NEAR(f.GetCheckpointT(), 0.1f, 1e-4f);
  EXPECT_NEAR(f.GetCheckpointPosition().z, 20.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(f.GetCheckpointDir(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(f.GetCheckpointAngle(), 0.0f);
  // Nothing is counted in the air.
  Ride(f, 0.4f, 5);
  EXPECT_EQ(State<float>(f, "lastCheckpointDistance"), 0.0f);
  EXPECT_NEAR(f.GetCheckpointPosition().z, 20.0f, 1e-3f);

  // On the ground the distances from the checkpoint add up: 0.4, 0.8, ... reaches 10 at the 7th.
  f.transform().setPosition({0, 0, 20});
  f.ResetT();
  f.ResetCheckpoint();
  f.SetGround(true);
  Step();
  EXPECT_NEAR(f.GetCheckpointPosition().z, 20.0f, 1e-3f);
  Ride(f, 0.4f, 6);
  EXPECT_NEAR(State<float>(f, "lastCheckpointDistance"), 0.2f * 6 * 7, 1e-2f);
  EXPECT_NEAR(f.GetCheckpointPosition().z, 20.0f, 1e-3f);
  Ride(f, 0.4f, 1);
  EXPECT_NEAR(f.GetCheckpointPosition().z, 22.8f, 1e-2f);
  EXPECT_EQ(f.GetCheckpointIndex(), f.GetLastCachedIndex());
  EXPECT_EQ(State<float>(f, "lastCheckpointDistance"), 0.0f);

  // Put back behind the checkpoint: nothing is counted.
  f.ResetT();
  f.transform().setPosition({0, 0, 15});
  Step(3);
  EXPECT_LT(f.GetLastCachedIndex(), f.GetCheckpointIndex());
  EXPECT_EQ(State<float>(f, "lastCheckpointDistance"), 0.0f);
}

TEST_F(TrackFollowerTest, DriftStartsAndEndsFromTheSmoothedTurnAngle) {
  SplineTripMerger& track = StraightTrack();
  SplineTripProcessor& f = MakeFollower(&track, {0, 0, 10});
  Step();
  std::vector<std::string> seen;
  f.onDriftStart += [&](float a) { seen.push_back("start " + math::FormatFloat(a)); };
  f.onDriftEnd += [&] { seen.push_back("end"); };
  struct Call {
    float smooth;
    bool startPhase;
  } calls[] = {{0.0f, true},    {0.0f, true},    // the start phase ends a drift every time
               {0.97f, false},                   // not enough to start one
               {-1.2f, false},                   // starts, with the signed angle
               {-1.5f, false},  {0.97f, false},  // running: only below 0.95 it ends
               {0.9f, false},   {2.0f, true}};
  for (const Call& c : calls) {
    SetState(f, "smoothDeltaAngle", c.smooth);
    f.onMoving(c.startPhase);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"end", "end", "start -1.2", "end", "end"}));

  // Free-radius mode: the smoothed angle stays 0 and no drift can start.
  f.is_on_free_on_air = true;
  f.OnFreeRadius();
  std::vector<float> angles;
  f.onDeltaAngle += [&](float a) { angles.push_back(a); };
  SetState(f, "cachedDeltaAngle", 5.0f);
  Step(2);
  EXPECT_EQ(angles, (std::vector<float>{0.0f, 0.0f}));
  f.onMoving(false);
  EXPECT_FALSE(State<bool>(f, "isDrift"));
  // Without the switch, free-radius mode is never entered.
  f.is_on_free_on_air = false;
  f.SetFreeRadius(true);
  EXPECT_FALSE(State<bool>(f, "isFreeRadus"));
}

TEST_F(TrackFollowerTest, RoadTypesAreReportedOnTheGround) {
  SplineRoad& highway = MakeRoad("Highway", {Straight({0, 0, 0}, {0, 0, 40})}, {10, 1, true, false});
  SplineRoad& dirt = MakeRoad("Dirt", {Straight({0, 0, 40}, {0, 0, 80})}, {10, 3, true, false});
  SplineTripMerger& track = MakeMerger({&highway, &dirt});
  SplineTripProcessor& f = MakeFollower(&track, {0, 0, 38});
  std::vector<int> plain, wired;
  f.OnRoadTypeChanged += [&](int id) { plain.push_back(id); };
  f.OnRoadTypeChangedKelto.AddListener([&](int id) { wired.push_back(id); });
  Step();
  EXPECT_TRUE(plain.empty());  // not grounded yet
  log.Clear();
  f.SetGround(true);
  f.SetGround(true);  // unchanged: nothing
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "[SplineTripProcessor] Ground State Changed: False → True",
                             "[SplineTripProcessor] Road Type Changed: ID=1, Name=Highway, isGround=True"}));
  // Taking off reports -1; a change of road in the air is not reported; landing reports it.
  f.SetGround(false);
  Ride(f, 0.8f, 6);
  EXPECT_EQ(f.GetCachedRoadTypeID(), 3);
  f.SetGround(true);
  // Landing on the same road as before take-off is reported again.
  f.SetGround(false);
  f.SetGround(true);
  EXPECT_EQ(plain, (std::vector<int>{1, -1, 3, -1, 3}));
  EXPECT_EQ(wired, plain);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SplineTripProcessor] Road Type Changed: ID=-1, Name=None, isGround=False"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SplineTripProcessor] Road Type Changed: ID=3, Name=Dirt Road, isGround=True"));
  // An id that no road lists is logged by number.
  f.TriggerRoadTypeCallback(17);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SplineTripProcessor] Road Type Changed: ID=17, Name=Type 17, isGround=True"));

  // On the ground the step itself reports each change.
  SplineTripProcessor& g = MakeFollower(&track, {0, 0, 38});
  std::vector<int> grounded;
  g.OnRoadTypeChanged += [&](int id) { grounded.push_back(id); };
  g.SetGround(true);
  Step();
  Ride(g, 0.8f, 6);
  EXPECT_EQ(grounded, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace skate::testing
