// The follower's services for revive and push logic: track queries by t and by position, the
// memory of the tracked position, and the checkpoint used to reset a racer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

class FollowerServicesTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    // A straight of 100 m and a left turn after it, in a frame of its own.
    Knots straight = Straight({0, 0, 0}, {0, 0, 100}, 2);
    Knots turn = Arc({0, 0, 100}, 90.0f, 30.0f, 8.0f);
    SplineRoad& a = MakeRoad("Straight", {straight}, {6, 1, true, false});
    SplineRoad& b = MakeRoad("Turn", {turn}, {9, 2, true, false});
    track = &MakeMerger({&a, &b});
    track->transform().setPosition({0, 5, 0});
    a.transform().setPosition({0, 5, 0});
    b.transform().setPosition({0, 5, 0});
    track->MergeSplines();
    follower = &MakeFollower(track, {0, 5, 40});
    Step();
  }
  // Records the five answers of Evaluate.
  struct Answers {
    std::vector<std::string> order;
    Vec3 position{0.0f}, direction{0.0f};
    float radius = -1, t = -1;
    Quat rotation;
  };
  void Listen(Answers& a, bool byPosition) {
    SplineTripProcessor& f = *follower;
    auto& pos = byPosition ? f.OnPositionByPos : f.OnPositionByT;
    auto& radius = byPosition ? f.OnRadiusByPos : f.OnRadiusByT;
    auto& t = byPosition ? f.OnTByPos : f.OnTByT;
    auto& dir = byPosition ? f.OnDirectionByPos : f.OnDirectionByT;
    auto& rot = byPosition ? f.OnRotationByPos : f.OnRotationByT;
    pos += [&a](Vec3 v) { a.order.push_back("position"); a.position = v; };
    radius += [&a](float v) { a.order.push_back("radius"); a.radius = v; };
    t += [&a](float v) { a.order.push_back("t"); a.t = v; };
    dir += [&a](Vec3 v) { a.order.push_back("direction"); a.direction = v; };
    rot += [&a](Quat v) { a.order.push_back("rotation"); a.rotation = v; };
  }
  Answers Evaluate(float t) {
    Answers a;
    Listen(a, false);
    follower->Evaluate(t);
    follower->OnPositionByT.Clear();
    follower->OnRadiusByT.Clear();
    follower->OnTByT.Clear();
    follower->OnDirectionByT.Clear();
    follower->OnRotationByT.Clear();
    return a;
  }
  static void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << math::ToString(a) << " vs " << math::ToString(b);
  }

  SplineTripMerger* track = nullptr;
  SplineTripProcessor* follower = nullptr;
};

TEST_F(FollowerServicesTest, EvaluateAnswersTheSampleNearestToT) {
  Answers start = Evaluate(0.0f);
  EXPECT_EQ(start.order, (std::vector<std::string>{"position", "radius", "t", "direction", "rotation"}));
  ExpectNear(start.position, {0, 5, 0});  // in the world: the track's frame is 5 m up
  ExpectNear(start.direction, {0, 0, 1});
  EXPECT_EQ(start.radius, 6.0f);
  EXPECT_EQ(start.t, 0.0f);
  ExpectNear(math::Rotate(start.rotation, math::kForward), start.direction);

  Answers end = Evaluate(1.0f);
  EXPECT_EQ(end.t, 1.0f);
  EXPECT_EQ(end.radius, 9.0f);
  ExpectNear(end.position, {-30, 5, 130}, 1e-2f);
  ExpectNear(end.direction, {-1, 0, 0});
  // The turn is banked: the rotation's up is the track's, tilted toward the inside.
  EXPECT_NEAR(math::Angle(math::Rotate(end.rotation, math::kUp), math::kUp), 8.0f, 0.05f);

  Answers before = Evaluate(-5.0f);
  EXPECT_EQ(before.t, 0.0f);
  ExpectNear(before.position, start.position, 0.0f);
  // Between two samples: the nearer one, with its own t.
  const float step = track->StepT();
  Answers between = Evaluate(1000.4f * step);
  EXPECT_EQ(between.t, track->GetCachedPoint(1000).t);
  EXPECT_NE(between.t, 1000.4f * step);
  // Nothing changes in the follower.
  EXPECT_NEAR(follower->GetCachedNearestT(), 40.0f / track->mergedContainer->spline()->GetLength(), 1e-4f);
}

TEST_F(FollowerServicesTest, QueriesAreSilentWithoutValidData) {
  SplineTripMerger& empty = MakeMerger({});
  SplineTripProcessor& f = MakeFollower(&empty, {0, 0, 0});
  Step();
  int raised = 0;
  f.OnPositionByT += [&](Vec3) { ++raised; };
  f.OnPositionByPos += [&](Vec3) { ++raised; };
  f.Evaluate(0.5f);
  f.EvaluateAtPosition({0, 0, 10});
  EXPECT_EQ(raised, 0);
  // A follower that has not stepped yet is not valid either.
  SplineTripProcessor& fresh = MakeFollower(track, {0, 5, 10});
  fresh.OnPositionByT += [&](Vec3) { ++raised; };
  fresh.Evaluate(0.5f);
  EXPECT_EQ(raised, 0);
}

TEST_F(FollowerServicesTest, EvaluateAtPositionFindsTheRoadUnderIt) {
  Answers a;
  Listen(a, true);
  const float before = follower->GetCachedNearestT();
  follower->EvaluateAtPosition({-2, 9, 70});
  EXPECT_EQ(a.order, (std::vector<std::string>{"position", "radius", "t", "direction", "rotation"}));
  ExpectNear(a.position, {0, 5, 70}, 1e-2f);
  EXPECT_EQ(a.radius, 6.0f);
  EXPECT_EQ(follower->GetCachedNearestT(), before);
}

TEST_F(FollowerServicesTest, ResetBackupAndRestore) {
  const float t40 = follower->GetCachedNearestT();
  // Restoring right after a backup changes nothing.
  follower->BackupCached();
  follower->RestoreCached();
  EXPECT_EQ(follower->GetCachedNearestT(), t40);
  follower->transform().setPosition({0, 5, 41});
  Step();
  const int index41 = follower->GetLastCachedIndex();

  // ResetT: the next step searches the whole track, so it may land behind the old point.
  follower->transform().setPosition({0, 5, 20});
  follower->ResetT();
  EXPECT_EQ(follower->GetCachedNearestT(), -1.0f);
  EXPECT_EQ(follower->GetLastCachedIndex(), -1);
  EXPECT_EQ(State<int>(*follower, "lastRoadTypeID"), -1);
  Step();
  EXPECT_LT(follower->GetLastCachedIndex(), index41);
  EXPECT_EQ(follower->GetCachedDeltaAngle(), 0.0f);

  // A backup of given values, restored later.
  follower->BackupCached(t40, index41, 1.5f, {0, 0, 1});
  follower->RestoreCached();
  EXPECT_EQ(follower->GetCachedNearestT(), t40);
  EXPECT_EQ(follower->GetLastCachedIndex(), index41);
  EXPECT_EQ(follower->GetCachedDeltaAngle(), 1.5f);

  // With no backup taken, a restore brings back the start values: the next step searches anew.
  SplineTripProcessor& other = MakeFollower(track, {0, 5, 60});
  Step();
  other.transform().setPosition({0, 5, 30});
  other.RestoreCached();
  EXPECT_EQ(other.GetCachedNearestT(), -1.0f);
  Step();
  EXPECT_NEAR(other.GetCachedNearestT() * track->mergedContainer->spline()->GetLength(), 30.0f, 0.01f);
}

// The revive: the point a fraction of the track back (or the checkpoint), the racer put there, and
// a fresh search from its new place.
TEST_F(FollowerServicesTest, ReviveAndResetToTheCheckpoint) {
  SplineTripProcessor& f = *follower;
  f.SetCheckpointDistance(10);
  f.SetGround(true);
  for (int i = 0; i < 42; ++i) {
    f.transform().setPosition(f.transform().position() + Vec3(0, 0, 0.8f));
    Step();
  }
  const float progress = f.GetCachedNearestT();
  ASSERT_GT(f.GetCheckpointT(), 0.0f);
  ASSERT_LT(f.GetCheckpointT(), progress);

  // Back by a fraction of the track, as the revive asks.
  Vec3 position(0.0f), direction(0.0f);
  auto onPosition = engine::Delegate<void(Vec3)>([&](Vec3 v) { position = v; });
  auto onDirection = engine::Delegate<void(Vec3)>([&](Vec3 v) { direction = v; });
  f.OnPositionByT += onPosition;
  f.OnDirectionByT += onDirection;
  f.Evaluate(std::max(progress - 0.2f, 0.02f));
  f.OnPositionByT -= onPosition;
  f.OnDirectionByT -= onDirection;
  ASSERT_NE(position, Vec3(0.0f));
  ExpectNear(direction, {0, 0, 1});
  f.transform().setPosition(position);
  f.ResetT();
  Step();
  EXPECT_NEAR(f.GetCachedNearestT(), std::max(progress - 0.2f, 0.02f), 2.0f * track->StepT());

  // Knocked off: the follower is switched off while the racer flies; then a restore without a
  // backup, and the revive falls back to the checkpoint.
  f.setEnabled(false);
  f.transform().setPosition({40, -20, 0});
  Step(5);
  f.RestoreCached();
  ASSERT_LT(f.GetCachedNearestT(), 0.0f);
  position = Vec3(0.0f);
  f.OnPositionByT += onPosition;
  f.Evaluate(f.GetCheckpointT());  // the data is still valid from the last step
  f.OnPositionByT -= onPosition;
  ExpectNear(position, f.GetCheckpointPosition());
  f.transform().setPosition(position);
  f.ResetT();
  f.setEnabled(true);
  Step();
  EXPECT_NEAR(f.GetCachedNearestT(), f.GetCheckpointT(), 2.0f * track->StepT());

  // A reset checkpoint is taken again at the next step, in the air too.
  f.SetGround(false);
  f.transform().setPosition(f.transform().position() + Vec3(0, 10, 0));
  f.ResetCheckpoint();
  EXPECT_EQ(f.GetCheckpointIndex(), -1);
  EXPECT_EQ(f.GetCheckpointPosition(), Vec3(0.0f));
  Step();
  EXPECT_EQ(f.GetCheckpointIndex(), f.GetLastCachedIndex());
  EXPECT_EQ(f.GetCheckpointAngle(), 0.0f);
}

// Disabled, the follower skips its steps; its services still answer.
TEST_F(FollowerServicesTest, ADisabledFollowerKeepsItsPlace) {
  SplineTripProcessor& f = *follower;
  const int index = f.GetLastCachedIndex();
  f.setEnabled(false);
  f.transform().setPosition({0, 5, 60});
  Step(3);
  EXPECT_EQ(f.GetLastCachedIndex(), index);
  Answers a = Evaluate(0.5f);
  EXPECT_EQ(a.order.size(), 5u);
  f.setEnabled(true);
  Step();
  EXPECT_GT(f.GetLastCachedIndex(), index);
}

}  // namespace
}  // namespace skate::testing
