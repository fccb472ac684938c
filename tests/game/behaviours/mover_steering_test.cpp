// Steering in spline mode against a track follower: the stick sets a lateral offset from the lane
// origin, the follower turns the track-frame direction into the world, and the binder joins the two
// components by their member names as the racer template does.

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/foundation/binder/object_binder.h"
#include "tests/game/behaviours/mover_test_kit.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// On a track along +z the follower's right vector points to -x, so a side distance s is world x = -s.
// The lateral gain is (handle - 5) × 0.25 + 6; a positive stick holds the racer gain × x to the
// side of smaller side distances (world +x here).
TEST_F(MoverTest, SteersTowardTheLaneOffsetTheStickAsks) {
  struct Case {
    const char* what;
    float handle, stick, startX;
    bool autoCenter;
    float settledX;
  };
  const Case cases[] = {
      {"half stick right, handle 7", 7, 0.5f, 0, false, 3.25f},
      {"full stick left from 2 m right, handle 6", 6, -1, 2, false, 2 - 6.25f},
      {"neutral stick keeps the lane it started in", 7, 0, 3, false, 3},
      {"neutral stick returns to the centre when it is the lane origin", 7, 0, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZIVOMoveWithAccelerationRB& racer = Spawn(Vec3(c.startX, 0, 0));
    racer.handle = c.handle;
    racer.isAutoCenterSpline = c.autoCenter;
    JoinFollower(racer);
    Steps(1);  // the follower's first side distance becomes the lane origin
    racer.forceSpeed(80);
    for (int i = 0; i < 200; ++i) {
      racer.Move(Vec2(c.stick, 0));  // a stick held every step, as the AI's joystick comes
      Steps(1);
    }
    EXPECT_NEAR(racer.transform().position().x, c.settledX, 0.1f);
    EXPECT_NEAR(racer.CurrentDirection().x, 0, 0.01f);  // settled: driving straight along the lane
    EXPECT_GT(racer.transform().position().z, 150);
    world().DestroyImmediate(&racer.sceneObject());
  }
}

// Without the direction answer the track-frame direction would be used as a world direction: the
// follower's answer is what turns the lateral part toward growing side distances.
TEST_F(MoverTest, TheFollowersDirectionAnswerReplacesTheTargetInsideTheRequest) {
  JoinFollower(*mover);
  Steps(1);
  mover->Move(Vec2(1, 0));
  const float gain = (6 - 5) * 0.25f + 6;
  const Vec2 trackFrame = engine::math::Normalized(Vec2(-gain, 15));
  EXPECT_NEAR(mover->TargetDirection().x, -trackFrame.x, 1e-5);  // right = -x: the world x flips
  EXPECT_NEAR(mover->TargetDirection().z, trackFrame.y, 1e-5);
  // The smoothed steering value is taken from the track-frame direction, before the answer.
  EXPECT_NEAR(State(*mover, "smoothInputDirectionX").asFloat(), 2.5f * trackFrame.x * 0.2f, 1e-5);
}

// The racer template's event bindings, by name: the follower's side distance and up vector into
// the mover, the mover's two requests into the follower and its answers back, the start window and
// the grounded state into the follower, and the AI's joystick into the two-component Move.
TEST_F(MoverTest, TheBinderJoinsTheFollowerAndTheMoverByName) {
  engine::SceneObject& racer = mover->sceneObject();
  auto* follower = racer.AddComponent<MoverTestFollower>();
  follower->velocityScale = 0.5f;
  struct Pair {
    const char *sourceComponent, *event, *targetComponent, *method;
  };
  const Pair pairs[] = {
      {"MoverTestFollower", "OnSplineSideDist", "ZIVOMoveWithAccelerationRB", "UpdateSplineSideDist"},
      {"MoverTestFollower", "OnSplineUp", "ZIVOMoveWithAccelerationRB", "setSplineUpVector"},
      {"ZIVOMoveWithAccelerationRB", "onPreprocessingWithVelocity", "MoverTestFollower", "ProcessVelocity"},
      {"MoverTestFollower", "OnProcessedVelocity", "ZIVOMoveWithAccelerationRB", "SetVelocity"},
      {"ZIVOMoveWithAccelerationRB", "onPreprocessingDirection", "MoverTestFollower", "ProcessDirection"},
      {"MoverTestFollower", "OnProcessedDirection", "ZIVOMoveWithAccelerationRB", "SetDirection"},
      {"ZIVOMoveWithAccelerationRB", "onStartMove", "MoverTestFollower", "onMoving"},
      {"ZIVOMoveWithAccelerationRB", "onGroundedChanged", "MoverTestFollower", "SetGround"},
      {"MoverTestFollower", "OnJoystickGenerated", "ZIVOMoveWithAccelerationRB", "Move"},
  };
  std::vector<BindingData> bindings;
  for (const Pair& p : pairs) {
    BindingData b;
    b.bindingType = BindingType::EventToMethod;
    b.sourceObject = &racer;
    b.sourceComponent = p.sourceComponent;
    b.sourceEvent = p.event;
    b.targetObject = &racer;
    b.targetComponent = p.targetComponent;
    b.targetMethod = p.method;
    bindings.push_back(b);
  }
  racer.SetActive(false);  // the binder is authored before it is created, as in a template
  racer.AddComponent<ObjectBinder>()->bindings = bindings;
  racer.SetActive(true);
  mover->transform().setPosition(Vec3(-1, 0, 0));
  // Paused until the race starts, as the racer data sets it; the binder subscribes meanwhile.
  mover->isPause = true;
  Steps(1);
  mover->isPause = false;
  Steps(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Has("[ObjectBinder] Subscribed to Plenix event OnJoystickGenerated -> method Move(Vector2)"));
  EXPECT_EQ(follower->groundStates, std::vector<bool>{true});
  EXPECT_EQ(State(*mover, "startSPlineSideDist").asFloat(), 1);  // the follower's side distance arrived

  mover->forceSpeed(80);
  follower->OnJoystickGenerated.Raise(Vec2(0, 1));  // the AI's stick: Move with a two-component vector
  EXPECT_EQ(mover->TargetSpeed(), 80);
  Steps(1);
  // The velocity answer replaced the composed velocity inside the raise: half of it reached the body.
  EXPECT_NEAR(glm::length(mover->CurrentVelocity()), 46.383f * 0.5f, 0.01f);
  EXPECT_NEAR(glm::length(body->velocity() * Vec3(1, 0, 1)), 46.383f * 0.5f, 0.01f);
  EXPECT_FALSE(follower->movingStates.empty());
  EXPECT_TRUE(follower->movingStates.back());
}

}  // namespace
}  // namespace skate::testing
