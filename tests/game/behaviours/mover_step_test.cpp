// The racer mover's fixed step on the test road: the speed ramp and the coast to a stop, the velocity
// composition with its ratios, the reports and their order, the start window, the steering values
// and the pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "tests/game/behaviours/mover_test_kit.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// The racer data record's stats (base speed 80, acceleration 16) from rest: 5 s to full speed, where
// the racer moves at 46.38 m/s; a stop command at 25 coasts about 3 s at deceleration 8.
TEST_F(MoverTest, RampsToBaseSpeedFromRestAndCoastsToAStop) {
  ASSERT_EQ(mover->baseSpeed, 80);
  ASSERT_EQ(mover->acceleration, 16);
  mover->StartMove();
  Steps(50);
  EXPECT_NEAR(mover->CurrentSpeed(), 16, 1e-3);
  Steps(200);
  EXPECT_NEAR(mover->CurrentSpeed(), 80, 0.01f);
  EXPECT_TRUE(mover->HasReachedTargetSpeed());
  // The body moves as composed: 46.38 m/s along the road, 116.4 m covered during the ramp.
  EXPECT_NEAR(body->velocity().z, 46.383f, 0.01f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3);
  EXPECT_NEAR(mover->transform().position().z, 116.4f, 0.3f);
  EXPECT_NEAR(mover->transform().position().y, 0, 0.02f);

  mover->forceSpeed(25);
  mover->StopMove();
  calls.Watch(*mover, {"onStop", "onBoostSpeedStop", "onBoostSpeed", "onMoveNormalSpeed"});
  int steps = 0;
  while (calls.Count("onStop") == 0 && steps < 400) {
    calls.Clear();
    Steps(1);
    ++steps;
  }
  EXPECT_NEAR(steps, 150, 1);  // 24 units at 8 per second: 3 s
  EXPECT_LE(std::fabs(mover->CurrentSpeed()), 1.0f);
  // The standstill callbacks once, in this order, then the step's own speed report.
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"onStop", "onBoostSpeedStop", "onBoostSpeed",
                                                      "onMoveNormalSpeed", "onMoveNormalSpeed"}));
  EXPECT_EQ(calls.Lines()[2], "onBoostSpeed(False)");
  EXPECT_EQ(calls.Floats("onMoveNormalSpeed")[0], 0);
  EXPECT_LE(calls.Floats("onMoveNormalSpeed")[1], 1);
  calls.Clear();
  Steps(20);
  EXPECT_EQ(calls.Count("onStop"), 0);
  EXPECT_EQ(mover->CurrentSpeed(), 0);  // the speed goes on falling to rest
  // At standstill the stop latch holds: a stick in spline mode leaves the racer standing.
  mover->Move(Vec2(0.3f, 0));
  EXPECT_EQ(mover->TargetSpeed(), 0);
}

TEST_F(MoverTest, WithoutSplineModeAReleasedStickSlowsTheRacer) {
  mover->isSPlineMode = false;
  mover->Move(Vec2(0, 1));
  Steps(10);
  EXPECT_NEAR(mover->CurrentSpeed(), 16 * 10 * kStep, 1e-4);
  mover->forceSpeed(25);
  mover->Move(Vec2(0, 0));
  EXPECT_EQ(mover->TargetSpeed(), 0);
  Steps(100);
  EXPECT_NEAR(mover->CurrentSpeed(), 25 - 8 * 2.0f, 1e-3);
}

TEST_F(MoverTest, ASpeedCloseToItsTargetIsNotSnapped) {
  mover->Move();
  mover->forceSpeed(79.995f);
  Steps(3);
  EXPECT_EQ(mover->CurrentSpeed(), 79.995f);
  mover->forceTargetSpeed = true;
  Steps(1);
  EXPECT_EQ(mover->CurrentSpeed(), 80);
}

// Worked values: S = ((base - 45) / 15 + 38) × 1.15; m = multiplier × S + speed × S / base.
TEST_F(MoverTest, ComposesTheVelocityAndTheRatiosFromTheStats) {
  struct Case {
    float baseSpeed, multiplierPercent, magnitude, ratio, ratioWithMax;
  };
  const Case cases[] = {
      {80, 0, 46.383f, 0.6667f, 0.5333f},    // cruising
      {80, 50, 69.575f, 1.0f, 1.0667f},      // the plain boost's multiplier
      {80, -40, 27.830f, 0.4f, 0.1067f},     // a hold-back: 60 % of the cruising velocity
      {5, 0, 40.633f, 0.6667f, 0.0333f},     // the default base speed
      {80, -150, 0, -0.3333f, -1.0667f},     // the velocity never turns backward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplierPercent);
    ZIVOMoveWithAccelerationRB& racer = Spawn(Vec3(0, 0, 40));
    racer.baseSpeed = c.baseSpeed;
    racer.enableBoostDecay = false;  // the template's decay would start at once
    racer.Move();
    racer.forceSpeed(c.baseSpeed);
    racer.SetSpeedMultiplier(c.multiplierPercent);
    MoverCallbackLog log;
    log.Watch(racer, {"onMoveSpeed", "onMoveScaleSpeed"});
    Steps(1);
    EXPECT_NEAR(glm::length(racer.CurrentVelocity()), c.magnitude, 2e-3);
    EXPECT_NEAR(racer.CurrentSpeedRatio(), c.ratio, 1e-4);
    EXPECT_NEAR(State(racer, "currentSpeedWithMaxRatio").asFloat(), c.ratioWithMax, 1e-4);
    const float scale = ((c.baseSpeed - 45) / 15 + 38) * 1.15f;
    const float m = scale + c.multiplierPercent / 100 * scale;
    EXPECT_NEAR(log.Floats("onMoveScaleSpeed").back(), m, 2e-3);
    // Straight ahead the move speed is the stat speed, base × (1 + multiplier); nothing when stopped.
    EXPECT_NEAR(log.Floats("onMoveSpeed").back(), c.magnitude > 0 ? c.baseSpeed * (1 + c.multiplierPercent / 100) : 0,
                2e-3);
    world().DestroyImmediate(&racer.sceneObject());
  }
}

TEST_F(MoverTest, RaisesItsFirstFrameAndStepReportsInOrder) {
  calls.Watch(*mover);
  Steps(1);
  const std::vector<std::string> firstFrame{
      "onSpeedRatioChanged(0)",         "onSpeedRatioWithMaxChanged(0)",   "onStartMove(False)",
      "onMoveSpeed(0)",                 "onMoveScaleSpeed(0)",             "onMoveDirection((0.00, 0.00, 0.00))",
      "onMovePosition((0.00, 0.00, 0.00))", "onMoveVelocity((0.00, 0.00, 0.00))", "onMoveVelocityY(0)"};
  const std::vector<std::string> step{
      "onPreprocessingWithVelocity((0.00, 0.00, 0.00))",
      "isNotUseAddGravity(True)",
      "onNormalRoad((0.00, 1.00, 0.00))",
      "onGroundedChanged(True)",
      "onJumping(False)",
      "onMoveSpeed(0)",
      "onMoveScaleSpeed(0)",
      "onMoveDirection((0.00, 0.00, 1.00))",
      "onMovePosition((0.00, 0.00, 0.00))",
      "onMoveVelocity((0.00, 0.00, 0.00))",
      "onMoveVelocityY(0)",
      "onStartMove(False)",
      "onMoveNormalSpeed(0)",
      "onSpeedRatioChanged(0)",
      "onSpeedRatioWithMaxChanged(0)"};
  std::vector<std::string> expected = firstFrame;
  expected.insert(expected.end(), step.begin(), step.end());
  EXPECT_EQ(calls.Lines(), expected) << ::testing::PrintToString(calls.Lines());
}

TEST_F(MoverTest, SmoothsTheRatiosAndShrinksTheVelocityInATurn) {
  mover->isSPlineMode = false;
  mover->Move(Vec2(0, 1));
  mover->forceSpeed(80);
  calls.Watch(*mover, {"onSpeedRatioChanged", "onSpeedRatioWithMaxChanged", "onMoveSpeed"});
  Steps(10);
  const std::vector<float> ratios = calls.Floats("onSpeedRatioChanged");
  ASSERT_EQ(ratios.size(), 11u);  // the first frame's 0, then one per step
  for (int n = 1; n <= 10; ++n) EXPECT_NEAR(ratios[n], 0.6667f * (1 - std::pow(0.9f, n)), 1e-4) << n;
  EXPECT_NEAR(calls.Floats("onSpeedRatioWithMaxChanged").back(), 0.5333f * (1 - std::pow(0.9f, 10)), 1e-4);

  // A right turn: the direction eases by a tenth per step, unnormalised, and the velocity with it.
  calls.Clear();
  mover->Move(Vec2(1, 0));
  Steps(1);
  EXPECT_NEAR(mover->CurrentDirection().x, 0.1f, 1e-5);
  EXPECT_NEAR(mover->CurrentDirection().z, 0.9f, 1e-5);
  const float shrink = std::sqrt(0.1f * 0.1f + 0.9f * 0.9f);
  EXPECT_NEAR(glm::length(mover->CurrentVelocity()), 46.383f * shrink, 2e-3);
  EXPECT_NEAR(calls.Floats("onMoveSpeed").back(), 80 * shrink, 2e-3);
}

// The start window runs for its 2 s from the first step with input, with the normal speed held at
// 0, and starts again only after the input has gone and the racer has slowed below half its speed.
TEST_F(MoverTest, TheStartWindowRunsFromTheFirstInput) {
  MoverTestFollower& follower = JoinFollower(*mover);
  Steps(1);
  mover->StartMove();
  calls.Watch(*mover, {"onStartMove", "onMoveNormalSpeed"});
  Steps(150);
  std::vector<bool> window;
  for (const auto& r : calls.raises())
    if (r.name == "onStartMove") window.push_back(r.args[0].asBool());
  const int inWindow = static_cast<int>(std::count(window.begin(), window.end(), true));
  EXPECT_NEAR(inWindow, 100, 1);
  EXPECT_TRUE(std::is_partitioned(window.begin(), window.end(), [](bool b) { return b; }));
  const std::vector<float> normal = calls.Floats("onMoveNormalSpeed");
  ASSERT_EQ(normal.size(), 150u);
  EXPECT_EQ(normal[inWindow - 1], 0);
  EXPECT_GT(normal[inWindow], 30);  // grounded and past the window: the speed itself
  // The follower hears every raise: the first frame's and the first step's false, then the window.
  ASSERT_EQ(follower.movingStates.size(), 152u);
  EXPECT_EQ(std::count(follower.movingStates.begin(), follower.movingStates.end(), true), inWindow);
  EXPECT_TRUE(follower.movingStates[2]);

  // Input gone while the racer is still fast: a new start gets no window.
  mover->StopMove();
  Steps(10);
  mover->StartMove();
  calls.Clear();
  Steps(1);
  EXPECT_EQ(calls.Lines().front(), "onStartMove(False)");
  // Input gone below half the base speed: the next start opens the window again.
  mover->StopMove();
  mover->forceSpeed(39);
  Steps(1);
  mover->StartMove();
  calls.Clear();
  Steps(1);
  EXPECT_EQ(calls.Lines().front(), "onStartMove(True)");
}

TEST_F(MoverTest, SteeringUpdatesRaiseTheSmoothedValueAndTheDirectionRequest) {
  mover->isSPlineMode = false;
  calls.Watch(*mover, {"onAngleDeltaChanged", "onAngleDeltaChangedInBoundRadius", "onPreprocessingDirection"});
  mover->setBlendAngleDelta(2);
  mover->SetMaxRadius(0.3f);
  mover->Move(Vec2(1, 0));
  mover->Move(Vec2(1, 0));
  // 2.5 × x eased by a fifth per update; the blend offset only on the first, the clamp only on the
  // second.
  EXPECT_EQ(calls.Lines(),
            (std::vector<std::string>{"onAngleDeltaChanged(2.5)", "onAngleDeltaChangedInBoundRadius(0.3)",
                                      "onPreprocessingDirection((1.00, 0.00, 0.00))", "onAngleDeltaChanged(2.9)",
                                      "onAngleDeltaChangedInBoundRadius(0.3)",
                                      "onPreprocessingDirection((1.00, 0.00, 0.00))"}))
      << ::testing::PrintToString(calls.Lines());

  // A half-tilted stick keeps its length; Relative turns it with the racer; other modes go forward.
  mover->Move(Vec2(0, 0.5f));
  EXPECT_EQ(mover->TargetDirection(), Vec3(0, 0, 0.5f));
  mover->transform().setRotation(engine::math::Euler(0, 90, 0));
  mover->directionMode = ZIVOMoveWithAccelerationRB::DirectionMode::Relative;
  mover->Move(Vec2(0, 1));
  EXPECT_NEAR(mover->TargetDirection().x, 1, 1e-5);
  EXPECT_NEAR(mover->TargetDirection().z, 0, 1e-5);
  mover->directionMode = static_cast<ZIVOMoveWithAccelerationRB::DirectionMode>(7);
  mover->Move(Vec2(1, 0));
  EXPECT_EQ(mover->TargetDirection(), Vec3(0, 0, 1));
}

TEST_F(MoverTest, APausedMoverIsKinematicSilentAndKeepsItsSpeed) {
  mover->StartMove();
  Steps(25);
  const float speed = mover->CurrentSpeed();
  const Vec3 position = mover->transform().position();
  mover->isPause = true;
  calls.Watch(*mover);
  Steps(10);
  EXPECT_TRUE(calls.raises().empty());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(mover->CurrentSpeed(), speed);
  EXPECT_NEAR(glm::distance(mover->transform().position(), position), 0, 1e-4);
  mover->isPause = false;
  Steps(1);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_NEAR(mover->CurrentSpeed(), speed + 16 * kStep, 1e-4);
}

// Mended: the body is a required companion; a mover set up without one gets one at its creation
// instead of failing on its first step.
TEST_F(MoverTest, AMoverWithoutABodyGetsOne) {
  engine::SceneObject& lonely = Make("Lonely");
  lonely.transform().setPosition(Vec3(3, 0, 10));
  auto* racer = lonely.AddComponent<ZIVOMoveWithAccelerationRB>();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[ZIVOMoveWithAccelerationRB] 'Lonely' has no Rigidbody; one is added"));
  auto* rb = lonely.GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  racer->isPause = false;
  racer->isSPlineMode = false;
  racer->Move(Vec2(0, 1));
  Steps(10);
  EXPECT_GT(rb->velocity().z, 0);
}

}  // namespace
}  // namespace skate::testing
