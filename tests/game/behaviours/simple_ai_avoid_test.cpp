// Lane avoidance of computer racers on the authored test road: the first lane on the racer's side of
// the track, a lane switch to the other side of the lane origin whenever the sphere cast ahead
// starts to hit an obstacle, the cast's pace in scaled time, and a character without a mover.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "tests/game/behaviours/mover_test_kit.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Value;
using engine::Vec2;
using engine::Vec3;

constexpr float kLateralGain = (6 - 5) * 0.25f + 6;  // the authored racer's handling, 6
constexpr const char* kSwitchLine = "[AI] Switch lane → joystickX=";

class AIAvoidTest : public MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    mover->sceneObject().SetActive(false);  // the scene's own racer would stand in the way
    engine::Random::Shared().InitState(7);
  }

  // A racer from the authored template at `position` on the straight, its stand-in track follower
  // joined, and lane avoidance on it joined as the AI racer template joins them.
  SimpleAIAvoid& AIRacer(const Vec3& position, bool unpause = true) {
    racer = &Spawn(position, unpause);
    if (unpause) racer->forceSpeed(80);  // at full speed from the start
    follower = &JoinFollower(*racer);
    auto* ai = racer->sceneObject().AddComponent<SimpleAIAvoid>();
    ai->character = &racer->transform();
    ai->obstacleLayer = engine::Layers::Mask({"Obstacle"});
    ai->rayDistance = 40;
    ai->raySpacing = 1.6f;
    follower->OnSplineSideDist.Subscribe(ai, &SimpleAIAvoid::setSplineSideDist);
    ai->OnJoystickGenerated.Subscribe(racer, engine::Overload<Vec2>(&ZIVOMoveWithAccelerationRB::Move));
    ai->OnJoystickGenerated += [this](Vec2 v) { joysticks.push_back(v); };
    return *ai;
  }

  // A trigger box on the obstacle layer standing on the road at `position`.
  engine::Collider& Obstacle(const Vec3& position) {
    engine::SceneObject& o = Make("Obstacle");
    o.setLayer(engine::Layers::NameToLayer("Obstacle"));
    o.transform().setPosition(position);
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->setSize(Vec3(1.5f, 1.2f, 1.5f));
    box->setCenter(Vec3(0, 0.6f, 0));
    box->setIsTrigger(true);
    return *box;
  }

  // Steps until the racer is `ahead` metres past `z`; the nearest its body (a capsule of radius 0.4
  // from 0.4 to 1.4 m above its pivot) came to the obstacle.
  float DriveBy(const engine::Collider& obstacle, float z, float ahead = 5) {
    float nearest = 1e9f;
    for (int i = 0; i < 2000 && racer->transform().position().z < z + ahead; ++i) {
      Steps(1);
      for (float h : {0.4f, 0.9f, 1.4f}) {
        const Vec3 p = racer->transform().position() + Vec3(0, h, 0);
        nearest = std::min(nearest, glm::length(obstacle.ClosestPoint(p) - p) - 0.4f);
      }
    }
    return nearest;
  }

  template <class T>
  static T Private(const SimpleAIAvoid& ai, const char* field) {
    return engine::Unbox<T>(ai.type()->FindField(field)->get(&ai));
  }
  std::vector<std::string> Switches() const {
    std::vector<std::string> out;
    for (const std::string& t : log.Texts(LogLevel::Info))
      if (t.rfind(kSwitchLine, 0) == 0) out.push_back(t);
    return out;
  }
  // Side distance on the stand-in track along +z: its right vector points to -x.
  float Side() const { return -racer->transform().position().x; }

  ZIVOMoveWithAccelerationRB* racer = nullptr;
  MoverTestFollower* follower = nullptr;
  std::vector<Vec2> joysticks;
};

// Before the road radius arrives the stick asks for (-0.5, 1); the first lane is then drawn once on
// the side where the racer stands, the centre line counting as the positive side.
TEST_F(AIAvoidTest, ChoosesItsFirstLaneOnTheSideWhereTheRacerStands) {
  struct Case {
    float x;  // world x of the start: the side distance is -x
    float sign;
  };
  for (const Case c : {Case{-2, 1}, Case{0, 1}, Case{1.5f, -1}}) {
    SCOPED_TRACE(c.x);
    joysticks.clear();
    SimpleAIAvoid& ai = AIRacer(Vec3(c.x, 0, 0));
    Steps(2);
    ASSERT_FALSE(joysticks.empty());
    EXPECT_EQ(joysticks.back(), Vec2(-0.5f, 1));
    EXPECT_FALSE(ai.LaneInitialized());

    ai.setSplineRadius(6);
    Steps(1);
    const float x = ai.TargetJoystickX();
    EXPECT_TRUE(ai.LaneInitialized());
    EXPECT_GE(x * c.sign, 0.2f);
    EXPECT_LE(x * c.sign, 0.5f);
    EXPECT_EQ(joysticks.back(), Vec2(-x, 1));
    EXPECT_EQ(ai.joystickInput, Vec2(x, 1));
    Steps(5);
    EXPECT_EQ(ai.TargetJoystickX(), x);  // drawn once per life
    world().DestroyImmediate(&racer->sceneObject());
  }
}

// The stick holds the racer gain x targetJoystickX from its lane origin: 1.25 to 3.125 m toward its
// own side with the authored handling.
TEST_F(AIAvoidTest, TheFirstLaneHoldsTheRacerTowardItsSide) {
  SimpleAIAvoid& ai = AIRacer(Vec3(-1, 0, 0));  // side distance 1: the lane origin
  ai.setSplineRadius(6);
  Steps(150);
  EXPECT_NEAR(Side(), 1 + kLateralGain * ai.TargetJoystickX(), 0.1f);
  EXPECT_GT(racer->TargetSpeed(), 0);  // it never slows the racer
}

TEST_F(AIAvoidTest, DoesNothingWhileTheMoverIsPaused) {
  SimpleAIAvoid& ai = AIRacer(Vec3(0, 0, 0), /*unpause=*/false);
  ai.setSplineRadius(6);
  ai.OnRequestAvoidDirection += [](Vec3) { ADD_FAILURE() << "raised while paused"; };
  Obstacle(Vec3(0, 0, 10));
  Steps(10);
  EXPECT_TRUE(joysticks.empty());
  EXPECT_FALSE(ai.LaneInitialized());
  EXPECT_EQ(ai.nextRaycastTime, 0);  // no cast either
  EXPECT_TRUE(Switches().empty());
}

// 15 casts a second at 50 steps a second: one cast every fourth step, timed by scaled time.
TEST_F(AIAvoidTest, CastsAtItsFrequencyInScaledTime) {
  SimpleAIAvoid& ai = AIRacer(Vec3(0, 0, 0));
  std::vector<int> castSteps;
  float last = ai.nextRaycastTime;
  for (int step = 0; step < 50; ++step) {
    Steps(1);
    if (ai.nextRaycastTime != last) castSteps.push_back(step);
    last = ai.nextRaycastTime;
  }
  ASSERT_EQ(castSteps.size(), 13u);
  for (size_t i = 1; i < castSteps.size(); ++i) EXPECT_EQ(castSteps[i] - castSteps[i - 1], 4) << i;
}

// An obstacle in its lane, found by the sphere cast ahead, moves the racer to the other side of
// its lane origin once, far enough to pass the obstacle untouched; a second obstacle in the new
// lane moves it back across.
TEST_F(AIAvoidTest, SideStepsObstaclesFoundByTheSphereCast) {
  SimpleAIAvoid& ai = AIRacer(Vec3(0, 0, 0));  // on the centre line: the lane origin is 0
  ai.setSplineRadius(6);
  Steps(100);  // settled in its first lane, on the positive side
  const float firstLane = Side();
  ASSERT_GT(ai.TargetJoystickX(), 0);
  ASSERT_NEAR(firstLane, kLateralGain * ai.TargetJoystickX(), 0.1f);
  ASSERT_TRUE(Switches().empty());

  const float z1 = racer->transform().position().z + 80;
  const engine::Collider& first = Obstacle(Vec3(-firstLane, 0, z1));
  EXPECT_GT(DriveBy(first, z1), 0.2f);  // passed with room to spare
  ASSERT_EQ(Switches().size(), 1u);
  EXPECT_LE(ai.TargetJoystickX(), 0);
  EXPECT_GE(ai.TargetJoystickX(), -0.4f);
  EXPECT_EQ(Switches()[0], fmt::format("{}{:.2f}", kSwitchLine, ai.TargetJoystickX()));
  EXPECT_LT(Side(), firstLane - 1.15f);  // at least the obstacle's half-width and the racer's radius

  Steps(60);  // the cast has stopped hitting; settled in the new lane
  const float secondLane = Side();
  const float z2 = racer->transform().position().z + 80;
  const engine::Collider& second = Obstacle(Vec3(-secondLane, 0, z2));
  EXPECT_GT(DriveBy(second, z2), 0.2f);
  ASSERT_EQ(Switches().size(), 2u);
  EXPECT_GE(ai.TargetJoystickX(), 0);  // back across: 0 and above counts as the positive side
  EXPECT_GT(Side(), secondLane + 1.15f);
}

TEST_F(AIAvoidTest, AnEmptyObstacleMaskNeverHits) {
  SimpleAIAvoid& ai = AIRacer(Vec3(0, 0, 0));
  ai.obstacleLayer = engine::LayerMask();
  ai.setSplineRadius(6);
  Steps(100);
  const float lane = ai.TargetJoystickX();
  const float z = racer->transform().position().z + 60;
  EXPECT_LT(DriveBy(Obstacle(Vec3(-Side(), 0, z)), z), 0);  // straight through it
  EXPECT_TRUE(Switches().empty());
  EXPECT_EQ(ai.TargetJoystickX(), lane);
}

// The cast follows the direction it is given, when that is long enough to have one.
TEST_F(AIAvoidTest, TakesCastDirectionsLongEnoughToHaveOne) {
  SimpleAIAvoid& ai = AIRacer(Vec3(0, 0, 0), false);
  struct Case {
    Vec3 given, expected;
  };
  for (const Case& c : {Case{Vec3(3, 0, 4), Vec3(0.6f, 0, 0.8f)}, Case{Vec3(0.05f, 0, 0.05f), Vec3(0.6f, 0, 0.8f)},
                        Case{Vec3(0, 0, -2), Vec3(0, 0, -1)}}) {
    ai.SetCastDirection(c.given);
    const Vec3 d = Private<Vec3>(ai, "castDirection");
    EXPECT_NEAR(glm::length(d - c.expected), 0, 1e-6f) << engine::math::ToString(c.given);
  }
  // Turned toward an obstacle beside the racer, the cast finds it.
  racer->isPause = false;
  ai.setSplineRadius(6);
  ai.raycastFrequency = 0;
  Obstacle(Vec3(10, 0, 0));
  ai.SetCastDirection(Vec3(1, 0, 0));
  Steps(1);
  EXPECT_EQ(Switches().size(), 1u);
}

// The character must carry a racer mover: without one (or without a character) the component says
// so once and steers nothing.
TEST_F(AIAvoidTest, WarnsAndStaysIdleWithoutAMoverToSteer) {
  engine::SceneObject& noMover = Make("Crate");
  auto* ai = noMover.AddComponent<SimpleAIAvoid>();
  ai->character = &noMover.transform();
  ai->setSplineRadius(6);
  ai->raycastFrequency = 0;
  ai->obstacleLayer = engine::LayerMask::Everything();
  int raised = 0;
  ai->OnJoystickGenerated += [&](Vec2) { ++raised; };
  ai->OnRequestAvoidDirection += [&](Vec3) { ++raised; };
  auto* orphan = Make("Loose AI").AddComponent<SimpleAIAvoid>();
  orphan->OnJoystickGenerated += [&](Vec2) { ++raised; };
  Steps(5);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(ai->LaneInitialized());
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[AI] 'Crate' has no ZIVOMoveWithAccelerationRB; lane avoidance does nothing"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[AI] 'Loose AI' has no character; lane avoidance does nothing"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace skate::testing
