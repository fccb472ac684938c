// The two kinematic demo movers and the two hand-written sample nodes built on the first.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/time/time.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/foundation/global_speed/jumpable_object.h"
#include "game/foundation/global_speed/moveable_object.h"
#include "game/foundation/global_speed/moveable_object_rotation_speed_listener.h"
#include "game/foundation/global_speed/moveable_object_trigger_reached_follow_trigger.h"
#include "tests/game/foundation/core/bus_recorder.h"
#include "tests/game/foundation/global_speed/demo_animator.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Vec3;
using skate::FollowMode;
using skate::JumpableObject;
using skate::MoveableObject;

// The time step the expected values are worked out with. Sixty frames make one second, so a
// velocity of 2 should carry a mover 2 units in Frames(60).
constexpr float kDt = 1.0f / 60.0f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Movers made here start at the origin with an identity rotation, so the tests read a position
// directly as the distance travelled.
class DemoMoverTest : public skate::testing::WorldTest {
 protected:
  MoveableObject& Mover(const std::string& name = "Mover") { return *Make(name).AddComponent<MoveableObject>(); }
  engine::Transform& Target(const Vec3& at) {
    engine::Transform& t = Make("Target").transform();
    t.setPosition(at);
    return t;
  }
  // Counts the log lines equal to the whole text, whatever their level. log.Has would pass just as
  // well for a message repeated every frame, so the "once" checks need this count.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log.Texts()) n += line == text ? 1 : 0;
    return n;
  }
};

TEST_F(DemoMoverTest, DriftMovesByItsVelocityScaledByTheGlobalSpeed) {
  MoveableObject& fast = Mover("Fast");
  fast.moveData.velocity = {2, 0, 0};
  MoveableObject& slow = Mover("Slow");
  slow.moveData.velocity = {2, 0, 0};
  // Speed is left at its default of 1 on the fast mover: 2 * 1 * 1 s gives 2, against 2 * 0.5 * 1
  // s = 1 here.
  slow.Speed = 0.5f;

  Frames(60);

  EXPECT_NEAR(fast.transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(slow.transform().position().x, 1.0f, 1e-3f);
  EXPECT_EQ(fast.moveData.velocity, Vec3(2, 0, 0));  // no damping: it keeps going
}

TEST_F(DemoMoverTest, DampingSlowsTheDriftByTheClampedShareAndSnapsToRest) {
  MoveableObject& m = Mover();
  m.moveData = skate::MoveData({2, 0, 0}, 10, nullptr);
  Frames(1);
  // The share lost in one frame is damping times the time step: 10 / 60 is about 0.167, which
  // leaves 1.667 of the 2.
  EXPECT_NEAR(m.moveData.velocity.x, 2.0f * (1 - 10 * kDt), 1e-5f);
  EXPECT_NEAR(m.transform().position().x, 2.0f * kDt, 1e-6f);  // the step is taken before damping

  Frames(60);
  // Damping alone would not reach zero: 2 * (5/6)^61 is still about 0.00003. The exact comparison
  // therefore holds only if a small remainder is snapped to rest.
  EXPECT_EQ(m.moveData.velocity, Vec3(0.0f));
  const Vec3 rest = m.transform().position();
  Frames(5);
  EXPECT_EQ(m.transform().position(), rest);
}

TEST_F(DemoMoverTest, MoveDropsTheTargetAndDriftsAlongTheStick) {
  MoveableObject& m = Mover();
  m.moveData.targetObject = &Target({10, 0, 0});
  // The stick's second axis lands on world z and the height stays 0, so {0.5, -1} becomes {0.5, 0,
  // -1}.
  m.Move({0.5f, -1});
  EXPECT_EQ(m.moveData.targetObject, nullptr);
  EXPECT_EQ(m.moveData.velocity, Vec3(0.5f, 0, -1));

  // On an inactive object Move has to leave the velocity as it was, so {3, 3} must not show up
  // below.
  m.sceneObject().SetActive(false);
  m.Move({3, 3});
  EXPECT_EQ(m.moveData.velocity, Vec3(0.5f, 0, -1));
}

TEST_F(DemoMoverTest, VelocityFollowRunsAtTheStartingPlanarSpeedAndAnnouncesStartAndArrivalOnce) {
  MoveableObject& m = Mover();
  // The follow speed is the length of the velocity on x and z: sqrt(0 + 9) = 3, with the 5 on y
  // left out. The target's height of 2 is ignored as well, so y stays exactly 0.
  m.moveData = skate::MoveData({0, 5, 3}, 0, &Target({4, 2, 0}));  // planar speed 3; the height is locked
  int reached = 0;
  m.trigger_reached_follow.Subscribe(engine::Delegate<void()>([&] { ++reached; }));

  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Info, "Mover bắt đầu follow target!"));
  EXPECT_NEAR(m.transform().position().x, 3 * kDt, 1e-5f);
  EXPECT_EQ(m.transform().position().y, 0.0f);

  // At 3 units a second the 4 units take about 80 frames. The remaining frames are spent at the
  // target, where a repeated arrival would raise the counts above 1.
  Frames(120);
  // The mover stops within 0.2 of the target rather than on it; the extra 1e-4 allows for
  // rounding.
  EXPECT_NEAR(m.transform().position().x, 4.0f, 0.2f + 1e-4f);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(Count("Mover đã tới target và stop!"), 1);
  EXPECT_EQ(Count("Mover bắt đầu follow target!"), 1);
}

TEST_F(DemoMoverTest, AFollowerWithoutVelocityNeverMovesTowardItsTarget) {
  MoveableObject& m = Mover();
  // Velocity is left at zero, and this follow mode takes its speed from the velocity, so having a
  // target is not enough to set the mover going.
  m.moveData.targetObject = &Target({5, 0, 0});
  Frames(60);
  EXPECT_EQ(m.transform().position(), Vec3(0.0f));
}

TEST_F(DemoMoverTest, PercentFollowCoversAShareOfTheGapPerFrameAndHoldsStillWhilePaused) {
  MoveableObject& m = Mover();
  m.followMode = FollowMode::DistancePct;
  m.followPercent = 0.5f;
  m.moveData.targetObject = &Target({8, 0, 0});
  Frames(1);
  // Half of the 8 unit gap is covered in one frame, whatever the frame's length.
  EXPECT_NEAR(m.transform().position().x, 4.0f, 1e-5f);

  // With a time step of zero, a division by it would turn the position or rotation into NaN or
  // infinity, hence the Finite checks. The share per frame must not be applied either, or ten
  // frames would bring the mover almost to 8.
  engine::Time::setTimeScale(0);
  Frames(10);
  EXPECT_NEAR(m.transform().position().x, 4.0f, 1e-5f);
  EXPECT_TRUE(Finite(m.transform().position()));
  EXPECT_TRUE(Finite(engine::math::EulerAngles(m.transform().rotation())));

  engine::Time::setTimeScale(1);
  Frames(1);
  // The gap left is 4, and half of it brings the mover from 4 to 6.
  EXPECT_NEAR(m.transform().position().x, 6.0f, 1e-5f);
}

TEST_F(DemoMoverTest, MoverTurnsTowardItsMotionUnlessRotationIsLocked) {
  MoveableObject& turning = Mover("Turning");
  turning.moveData.velocity = {0, 0, -1};
  MoveableObject& locked = Mover("Locked");
  locked.moveData.velocity = {0, 0, -1};
  locked.lockRotation = true;
  Frames(120);
  // Both vectors have length 1, so a dot product near 1 means the mover faces along its motion.
  EXPECT_NEAR(glm::dot(turning.transform().forward(), Vec3(0, 0, -1)), 1.0f, 1e-3f);
  EXPECT_EQ(locked.transform().rotation(), engine::math::kIdentity);
  EXPECT_LT(locked.transform().position().z, -1.9f);  // it still moves
}

TEST_F(DemoMoverTest, AnimatorSpeedIsGlobalSpeedTimesPlanarSpeedTimesFactor) {
  engine::SceneObject& o = Make("Animated");
  engine::Animator& animator = skate::testing::AddDemoAnimator(o, {"speed"});
  auto* m = o.AddComponent<MoveableObject>();
  m->moveData.velocity = {3, 7, 4};
  m->Speed = 0.5f;
  Frames(1);
  // The planar speed of {3, 7, 4} is sqrt(9 + 16) = 5, so the expected value is 0.5 * 5 * 2 = 5.
  // The 7 on y plays no part.
  EXPECT_NEAR(animator.GetFloat("speed"), 0.5f * 5.0f * 2.0f, 1e-4f);
}

class JumpTest : public DemoMoverTest {
 protected:
  // Highest point of one jump from the ground.
  float JumpAndMeasurePeak(JumpableObject& j) {
    // The jumper has to be on the ground with its jump available, or Jump is ignored and the
    // result is not the peak of a fresh jump.
    j.Jump();
    float peak = 0;
    // The height is still 0 before the first frame, so i == 0 lets the loop start. After that it
    // ends on landing, or after 240 frames (four seconds) if the jumper does not come down.
    for (int i = 0; i < 240 && (i == 0 || j.transform().position().y > 0); ++i) {
      Frames(1);
      peak = std::max(peak, j.transform().position().y);
    }
    return peak;
  }
};

TEST_F(JumpTest, OneJumpBetweenLandingsAndAHeightThatScalesWithTheGlobalSpeed) {
  auto* j = Make("Jumper").AddComponent<JumpableObject>();
  j->Jump();
  Frames(10);
  const float rising = j->verticalSpeed();
  j->Jump();  // in the air: no jumps left
  Frames(1);
  EXPECT_EQ(j->jumpCount(), 1);
  // An accepted second jump would have reset the speed upward. Instead it drops by one frame of
  // gravity, 9.81 / 60 or about 0.16.
  EXPECT_NEAR(j->verticalSpeed(), rising - 9.81f * kDt, 1e-4f);

  Frames(120);
  EXPECT_EQ(j->transform().position().y, 0.0f);
  EXPECT_EQ(j->jumpCount(), 0);

  const float full = JumpAndMeasurePeak(*j);
  j->Speed = 0.5f;
  const float half = JumpAndMeasurePeak(*j);
  // The jump starts at 5 units a second, so the ideal peak is 25 / 19.62, about 1.27. The
  // tolerance covers the error of moving in whole frames.
  EXPECT_NEAR(full, 25.0f / (2 * 9.81f), 0.1f);
  EXPECT_NEAR(half / full, 0.5f, 0.02f);
}

TEST_F(JumpTest, AtGlobalSpeedZeroAJumperInTheAirHoldsItsHeight) {
  engine::SceneObject& o = Make("Jumper");
  engine::Animator& animator = skate::testing::AddDemoAnimator(o, {"h"});
  auto* j = o.AddComponent<JumpableObject>();
  j->Jump();
  Frames(5);
  // Speed is set to zero in mid-air, after five frames of rising. The height must then stay
  // exactly equal for ten seconds, while the animator goes on receiving twice the height.
  j->Speed = 0;
  const float held = j->transform().position().y;
  ASSERT_GT(held, 0.0f);
  Frames(600);
  EXPECT_EQ(j->transform().position().y, held);
  EXPECT_NEAR(animator.GetFloat("h"), held * 2, 1e-4f);

  j->Speed = 1;
  Frames(120);
  EXPECT_EQ(j->transform().position().y, 0.0f);
}

TEST_F(JumpTest, AJumpStartedAtGlobalSpeedZeroDoesNotLeaveTheGround) {
  auto* j = Make("Jumper").AddComponent<JumpableObject>();
  j->Speed = 0;
  j->Jump();
  Frames(60);
  EXPECT_EQ(j->transform().position().y, 0.0f);
  // The count is back at 0, so a jump that gained no height is treated as landed and does not use
  // up the next one.
  EXPECT_EQ(j->jumpCount(), 0);
}

// --- the sample nodes ---

TEST_F(DemoMoverTest, ReachedFollowTriggerEmitsTheMoverOnItsEventName) {
  MoveableObject& m = Mover();
  m.moveData = skate::MoveData({0, 0, 6}, 0, &Target({0, 0, 1}));
  engine::SceneObject& nodeObject = Make("Node", &m.sceneObject());
  // The node is inactive while it is set up, so its event name is in place by the time it becomes
  // active and looks for the mover on its parent.
  nodeObject.SetActive(false);
  auto* node = nodeObject.AddComponent<skate::MoveableObject_trigger_reached_follow_Trigger>();
  node->eventName = "Mover.Arrived";
  nodeObject.SetActive(true);
  EXPECT_EQ(node->parent.get(), &m);

  skate::testing::BusRecorder bus;
  bus.Listen("Mover.Arrived");
  // At 6 units a second the target 1 unit away is reached well within these 30 frames.
  Frames(30);

  ASSERT_EQ(bus.deliveries.size(), 1u);
  EXPECT_EQ(bus.deliveries[0].id, -1);
  ASSERT_EQ(bus.deliveries[0].args.size(), 1u);
  EXPECT_EQ(bus.deliveries[0].args[0].asObject(), &m);

  engine::Ref<MoveableObject> mover = &m;
  // Destroying the node must end its subscription to the mover. The mover is on the parent object
  // and lives on, so raising its trigger by hand would show a subscription left behind.
  world().DestroyImmediate(&nodeObject);
  mover->trigger_reached_follow.Raise();
  EXPECT_EQ(bus.deliveries.size(), 1u);
}

TEST_F(DemoMoverTest, ReachedFollowTriggerWithoutAMoverWarnsAndStaysQuiet) {
  Make("Lonely").AddComponent<skate::MoveableObject_trigger_reached_follow_Trigger>();
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[MoveableObject_trigger_reached_follow_Trigger] Could not find MoveableObject component in parent!"));
}

class RotationSpeedListenerTest : public DemoMoverTest {
 protected:
  skate::MoveableObject_rotationSpeed_Listener& Listener(engine::SceneObject* parent) {
    engine::SceneObject& o = Make("Listener", parent);
    // As with the trigger node, the event names are filled in before the object becomes active.
    o.SetActive(false);
    auto* node = o.AddComponent<skate::MoveableObject_rotationSpeed_Listener>();
    node->inputEventNames = {"SetTurn"};
    o.SetActive(true);
    return *node;
  }
  static engine::ValueArray Args(std::vector<engine::Value> values) {
    return std::make_shared<engine::ValueList>(std::move(values));
  }
};

TEST_F(RotationSpeedListenerTest, SetsTheParentMoversRotationSpeedFromABoxedFloat) {
  MoveableObject& m = Mover();
  Listener(&m.sceneObject());
  EventManager::TriggerEvent("SetTurn", Args({engine::Value(2.5f)}));
  EXPECT_EQ(m.rotationSpeed, 2.5f);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MoveableObject_rotationSpeed_Listener] Set field rotationSpeed to 2.5"));

  // An empty list, not a missing one: the listener warns and leaves the field alone.
  EventManager::TriggerEvent("SetTurn", Args({}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[MoveableObject_rotationSpeed_Listener] No arguments provided for field rotationSpeed"));

  EventManager::TriggerEvent("SetTurn", Args({engine::Value(7)}));  // a boxed int is not a float
  EXPECT_EQ(m.rotationSpeed, 2.5f);
  // Matches part of the message, since the reason for the failure follows the colon.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[MoveableObject_rotationSpeed_Listener] Failed to set field rotationSpeed: "));
}

TEST_F(RotationSpeedListenerTest, WarnsWithoutAParentOrWithoutAMoverOnIt) {
  Listener(nullptr);
  EventManager::TriggerEvent("SetTurn", Args({engine::Value(1.0f)}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[MoveableObject_rotationSpeed_Listener] Parent not found!"));

  // Empties the bus first, so that the second event concerns just the listener made next.
  EventManager::Clear();
  Listener(&Make("Plain"));
  EventManager::TriggerEvent("SetTurn", Args({engine::Value(1.0f)}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[MoveableObject_rotationSpeed_Listener] Parent does not have MoveableObject!"));
}

}  // namespace
