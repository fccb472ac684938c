// The racer mover's commands: start and stop with the stop latch, every boost kind with and without
// decay, slow-downs, the forced speed, collision impulses, and listeners that change the velocity
// inside the step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/transform.h"
#include "tests/game/behaviours/mover_test_kit.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
using Mover = ZIVOMoveWithAccelerationRB;

const std::vector<std::string> kBoostCallbacks{"onBoostSpeedStart", "onBoostSpeed", "onBoostSpeedStop",
                                               "onBoostMultiplierChanged"};

TEST_F(MoverTest, StopCommandsAndTheStopLatch) {
  mover->StartMove();
  mover->forceSpeed(30);
  Steps(5);
  // Stop: at once, and no standstill follows, since no coast was under way.
  calls.Watch(*mover, {"onStop"});
  mover->Stop();
  EXPECT_EQ(mover->CurrentSpeed(), 0);
  EXPECT_EQ(mover->TargetSpeed(), 0);
  Steps(5);
  EXPECT_EQ(calls.Count("onStop"), 0);
  mover->Move(Vec2(0.3f, 0));
  EXPECT_EQ(mover->TargetSpeed(), 80);  // the latch stayed clear

  // StopMove sets the latch: a move before the first coast step converts to no input...
  mover->forceSpeed(30);
  mover->StopMove();
  mover->Move(Vec2(0.3f, 0));
  EXPECT_EQ(mover->TargetSpeed(), 0);
  // ...but every coast step clears it, so a move while still coasting drives again.
  mover->StopMove();
  Steps(1);
  mover->Move(Vec2(0.3f, 0));
  EXPECT_EQ(mover->TargetSpeed(), 80);

  // StopSmooth only drops the target.
  mover->StopSmooth();
  Steps(1);
  EXPECT_NEAR(mover->CurrentSpeed(), 30 - 2 * 8 * kStep, 1e-4);  // two coast steps
}

// Mended order: StartMove clears the latch before its forward move, so that a racer brought to a
// standstill by StopMove starts again at once (the race start, where the latch is clear, is the same).
TEST_F(MoverTest, StartMoveFromAStandstillStartsAtOnce) {
  mover->forceSpeed(5);
  mover->StopMove();
  Steps(40);
  ASSERT_EQ(mover->CurrentSpeed(), 0);
  ASSERT_TRUE(State(*mover, "isStopCommand").asBool());
  mover->Move(Vec2(0, 1));
  ASSERT_EQ(mover->TargetSpeed(), 0);
  mover->StartMove();
  EXPECT_EQ(mover->TargetSpeed(), 80);
  EXPECT_FALSE(State(*mover, "isStopCommand").asBool());
  EXPECT_FALSE(State(*mover, "isCachedSideDist").asBool());
  EXPECT_TRUE(State(*mover, "isMoveCommandSelf").asBool());
  Steps(10);
  EXPECT_NEAR(mover->CurrentSpeed(), 16 * 10 * kStep, 1e-4);
  // Outside input takes the movement over.
  mover->Move(Vec2(0, 1));
  EXPECT_FALSE(State(*mover, "isMoveCommandSelf").asBool());
}

// What each boost command does at once, from a given multiplier.
TEST_F(MoverTest, BoostCommandsSetTheMultiplierAndRaiseTheirCallbacks) {
  struct Case {
    const char* what;
    float startPercent;  // the multiplier before the command, as SetSpeedMultiplier sets it
    std::function<void(Mover&)> command;
    std::vector<std::string> raised;
    float multiplier;
    bool boosting, started;
  };
  const std::vector<std::string> start{"onBoostSpeedStart()", "onBoostSpeed(True)"};
  const Case cases[] = {
      {"BoostSpeed(25)", 0, [](Mover& m) { m.BoostSpeed(25); }, start, 0.25f, true, true},
      {"BoostSpeed(25) twice", 0, [](Mover& m) { m.BoostSpeed(25); m.BoostSpeed(25); }, start, 0.25f, true, true},
      {"BoostSpeed(25) over a stronger multiplier", 50, [](Mover& m) { m.BoostSpeed(25); }, {}, 0.5f, true, true},
      {"BoostSpeed(0) after a slow-down", -10, [](Mover& m) { m.BoostSpeed(0); }, start, 0, false, false},
      {"BoostSpeed(0) at 0", 0, [](Mover& m) { m.BoostSpeed(0); }, {}, 0, false, false},
      {"BoostSpeed()", 0, [](Mover& m) { m.BoostSpeed(); }, {"onBoostSpeedStart()"}, 0.5f, true, true},
      {"BoostSpeed(25, up)", 0, [](Mover& m) { m.BoostSpeed(25, Vec3(0, 1, 0)); }, start, 0.25f, true, true},
      {"BoostSpeedWithDecay(50, false)", 0, [](Mover& m) { m.BoostSpeedWithDecay(50, false); },
       {"onBoostMultiplierChanged(0.5)"}, 0.5f, false, false},
      {"BoostSpeedWithDecay(100, true)", 0, [](Mover& m) { m.BoostSpeedWithDecay(100, true); },
       {"onBoostMultiplierChanged(1)"}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mover& racer = Spawn(Vec3(0, 0, 40));
    racer.SetSpeedMultiplier(c.startPercent);
    MoverCallbackLog log;
    log.Watch(racer, kBoostCallbacks);
    c.command(racer);
    EXPECT_EQ(log.Lines(), c.raised);
    EXPECT_FLOAT_EQ(racer.SpeedMultiplier(), c.multiplier);
    EXPECT_EQ(racer.IsBoosting(), c.boosting);
    EXPECT_EQ(racer.TargetSpeed(), c.started ? racer.baseSpeed : 0);
    world().DestroyImmediate(&racer.sceneObject());
  }
  // The sideways push of a boost with a direction, on the velocity of the running step.
  Mover& racer = Spawn(Vec3(0, 0, 40));
  Steps(1);
  racer.onMoveVelocity.Subscribe([&racer](Vec3) {
    if (!racer.IsBoosting()) racer.BoostSpeed(25, Vec3(0, 1, 0));
  });
  racer.Move();
  racer.forceSpeed(40);
  Steps(1);
  // up × forward points right: a quarter of the speed, sideways.
  EXPECT_NEAR(racer.CurrentVelocity().x, 0.25f * racer.CurrentSpeed(), 1e-3);
}

// Over time: without decay a boost never ends; with decay it falls by 0.5 per second toward its
// target, reporting each step, and ends only when it reaches 0.
TEST_F(MoverTest, BoostsEndOnlyWhenTheyDecayToZero) {
  struct Case {
    const char* what;
    bool decay;
    std::function<void(Mover&)> command;
    int endStep;        // the step in which the boost ends, 0 for never
    float multiplier;   // after 80 steps
    float targetSpeed;  // after 80 steps: a boost that started the racer stops it when it ends
  };
  const Case cases[] = {
      {"BoostSpeed(25) without decay", false, [](Mover& m) { m.BoostSpeed(25); }, 0, 0.25f, 80},
      {"BoostSpeed(25) with decay", true, [](Mover& m) { m.BoostSpeed(25); }, 24, 0, 0},
      {"BoostSpeed() with decay", true, [](Mover& m) { m.BoostSpeed(); }, 49, 0, 0},
      {"BoostSpeedWithDecay(50, false)", true, [](Mover& m) { m.BoostSpeedWithDecay(50, false); }, 49, 0, 0},
      {"BoostSpeedWithDecay(50, false) without decay", false,
       [](Mover& m) { m.BoostSpeedWithDecay(50, false); }, 0, 0.5f, 0},
      {"BoostSpeedWithDecay(100, true) stops beside the default", true,
       [](Mover& m) { m.BoostSpeedWithDecay(100, true); }, 0, 0.51f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mover& racer = Spawn(Vec3(0, 0, 40));
    racer.SetBoostDecayEnabled(c.decay);
    c.command(racer);
    MoverCallbackLog log;
    log.Watch(racer, {"onBoostMultiplierChanged", "onBoostSpeedProcess", "onBoostSpeedStop", "onBoostSpeed"});
    int ended = 0;
    for (int step = 1; step <= 80; ++step) {
      const int before = log.Count("onBoostSpeedStop");
      Steps(1);
      if (log.Count("onBoostSpeedStop") > before && !ended) ended = step;
    }
    EXPECT_NEAR(ended, c.endStep, c.endStep ? 1 : 0);
    EXPECT_NEAR(racer.SpeedMultiplier(), c.multiplier, 0.0101f);  // a decay stops within 0.01
    EXPECT_EQ(racer.TargetSpeed(), c.targetSpeed);
    EXPECT_EQ(racer.IsBoosting(), c.endStep == 0 && c.multiplier > 0 && c.targetSpeed > 0);
    if (c.endStep) {
      // One report per step while it decays, a process report while it is above 0.01, then the end.
      // (A racer the boost started, stopped at its end, reports its standstill later as well.)
      const std::vector<std::string> lines = log.Lines();
      const auto end = std::find(lines.begin(), lines.end(), "onBoostSpeedStop()");
      ASSERT_NE(end, lines.end());
      ASSERT_NE(end + 1, lines.end());
      EXPECT_EQ(end[1], "onBoostSpeed(False)");
      EXPECT_EQ(std::count_if(lines.begin(), end, [](const std::string& l) { return l.starts_with("onBoostMultiplierChanged"); }),
                ended);
      EXPECT_EQ(std::count_if(lines.begin(), end, [](const std::string& l) { return l.starts_with("onBoostSpeedProcess"); }),
                ended - 1);
      EXPECT_EQ(log.Count("onBoostMultiplierChanged"), ended);  // nothing after the end
      const std::vector<float> changes = log.Floats("onBoostMultiplierChanged");
      EXPECT_NEAR(changes[0] - changes[1], 0.5f * kStep, 1e-5);
    }
    world().DestroyImmediate(&racer.sceneObject());
  }
}

TEST_F(MoverTest, SlowDownsAddUpAndYieldToABoost) {
  mover->enableBoostDecay = false;
  mover->ReduceSpeed(20);
  mover->ReduceSpeed(20);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), -0.4f);
  // At cruising speed a hold-back of 40 % leaves 60 % of the velocity.
  mover->Move();
  mover->forceSpeed(80);
  Steps(1);
  EXPECT_NEAR(glm::length(mover->CurrentVelocity()), 0.6f * 46.383f, 2e-3);
  mover->SetSpeedMultiplier(-10);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), -0.1f);

  // Once boosting, ReduceSpeed and SetSpeedMultiplier are ignored; the soft slow-down is not.
  mover->BoostSpeed(25);
  mover->ReduceSpeed(20);
  mover->SetSpeedMultiplier(-40);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), 0.25f);
  mover->ReduceSpeedSoft();
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), -0.1f);

  // With decay a slow-down wears off to 0 without ending any boost.
  Mover& racer = Spawn(Vec3(0, 0, 40));
  racer.ReduceSpeed(20);
  MoverCallbackLog log;
  log.Watch(racer, {"onBoostSpeedStop", "onBoostSpeed"});
  Steps(25);
  EXPECT_EQ(racer.SpeedMultiplier(), 0);
  EXPECT_TRUE(log.raises().empty());
}

// The finish: BoostSpeed(0), a forced speed between 25 and 28, StopMove. The racer drops to the
// forced speed at once and coasts to a halt; a boost that never decays keeps pushing it.
TEST_F(MoverTest, TheFinishSequenceCoastsToAHalt) {
  struct Case {
    bool decay;
    float restingVelocity;  // m/s once the ramped speed is gone
  };
  for (const Case& c : {Case{true, 0}, Case{false, 0.25f * 46.383f}}) {
    SCOPED_TRACE(c.decay);
    Mover& racer = Spawn(Vec3(0, 0, 40));
    racer.SetBoostDecayEnabled(c.decay);
    racer.StartMove();
    racer.forceSpeed(80);
    racer.BoostSpeed(25);
    Steps(5);
    MoverCallbackLog log;
    log.Watch(racer, {"onSpeedRatioChanged", "onSpeedRatioWithMaxChanged", "onMoveNormalSpeed"});
    racer.BoostSpeed(0);
    racer.forceSpeed(26);
    // The two ratio callbacks carry the forced speed itself; past the start window on the road the
    // normal speed is the speed.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"onSpeedRatioChanged(26)", "onSpeedRatioWithMaxChanged(26)",
                                                      "onMoveNormalSpeed(0)"}));
    EXPECT_EQ(racer.CurrentSpeed(), 26);
    racer.StopMove();
    Steps(50);
    EXPECT_NEAR(racer.CurrentSpeed(), 26 - 8 * 1.0f, 1e-3);
    Steps(250);
    EXPECT_EQ(racer.CurrentSpeed(), 0);
    EXPECT_NEAR(glm::length(racer.CurrentVelocity()), c.restingVelocity, 1e-3);
    world().DestroyImmediate(&racer.sceneObject());
  }
  // Grounded and past the start window, the forced speed is the normal speed.
  mover->StartMove();
  Steps(110);
  calls.Watch(*mover, {"onMoveNormalSpeed"});
  mover->forceSpeed(27);
  EXPECT_EQ(calls.Lines(), std::vector<std::string>{"onMoveNormalSpeed(27)"});
}

TEST_F(MoverTest, CollisionImpulsesPushTheBody) {
  struct Case {
    const char* what;
    std::function<void(Mover&)> command;
    Vec3 velocityChange;  // impulse / mass, mass 60 kg, multiplier 2
  };
  const Case cases[] = {
      {"default: back along the direction", [](Mover& m) { m.ApplyCollisionForceDefault(); },
       Vec3(0, 0, -10 * 2 / 60.0f)},
      {"given force: back along the direction", [](Mover& m) { m.ApplyCollisionForce(30); },
       Vec3(0, 0, -30 * 2 / 60.0f)},
      {"given force and bounce direction", [](Mover& m) { m.ApplyCollisionForce(30, Vec3(0, 3, 4)); },
       Vec3(0, 0.6f, 0.8f) * (30 * 2 / 60.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mover& racer = Spawn(Vec3(0, 0, 40));
    racer.collisionForceMultiplier = 2;
    Steps(1);
    auto* rb = racer.GetComponent<engine::Rigidbody>();
    const Vec3 before = rb->velocity();
    c.command(racer);
    EXPECT_NEAR(glm::distance(rb->velocity() - before, c.velocityChange), 0, 1e-4);
    world().DestroyImmediate(&racer.sceneObject());
  }
}

// A listener of the velocity request answers inside the raise; velocity added by a listener of a
// later report of the step reaches the body too. Added outside a step it is composed over.
TEST_F(MoverTest, ListenersChangeTheVelocityInsideTheStep) {
  mover->Move();
  mover->forceSpeed(80);
  mover->onPreprocessingWithVelocity.Subscribe(
      [this](Vec3 v) { mover->SetVelocity(Vec3(5, 0, 0) + v * 0.5f); });
  Steps(1);
  const Vec3 answered(5, 0, 0.5f * 46.383f);
  EXPECT_NEAR(glm::distance(mover->CurrentVelocity(), answered), 0, 2e-3);
  EXPECT_NEAR(body->velocity().x, 5, 1e-3);
  EXPECT_NEAR(body->velocity().z, answered.z, 2e-3);

  mover->onMoveVelocity.Subscribe([this](Vec3) { mover->AddVelocity(Vec3(0, 0, 1)); });
  Steps(1);
  EXPECT_NEAR(body->velocity().z, answered.z + 1, 2e-3);
  mover->onMoveVelocity.Clear();
  mover->AddVelocity(Vec3(0, 0, 100));
  Steps(1);
  EXPECT_NEAR(body->velocity().z, answered.z, 2e-3);
}

}  // namespace
}  // namespace skate::testing
