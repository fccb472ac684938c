// The racer mover on the authored test road: the template and the scene as loaded, the grounded, hop,
// high and out-of-reach states with their jump and landing callbacks, hits that do not count as road,
// the banked curve, extra gravity in the air and the timed switch-off of the road ray.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/behaviours/road_layer.h"
#include "tests/game/behaviours/mover_test_kit.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

const std::vector<std::string> kContactCallbacks{"onGroundedChanged", "onJumping",        "onJumpStart",
                                                 "onJumpEnd",         "onLandFromHeight", "onJumpHigh"};

TEST_F(MoverTest, TheRacerTemplateAndTheTestRoadLoadAsAuthored) {
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(engine::Layers::NameToLayer("Road"), kRoadLayer);
  for (const char* road : {"Straight Road", "Banked Curve"}) {
    engine::SceneObject* o = world().FindObject(road);
    ASSERT_NE(o, nullptr) << road;
    EXPECT_EQ(o->layer(), kRoadLayer);
    auto* collider = o->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(collider->sharedMesh(), nullptr);
    EXPECT_GT(collider->sharedMesh()->triangleCount(), 100u);
  }
  // The board's stats, boosts that wear off, and the road ray on the road layer.
  EXPECT_EQ(mover->baseSpeed, 80);
  EXPECT_EQ(mover->acceleration, 16);
  EXPECT_EQ(mover->handle, 6);
  EXPECT_TRUE(mover->enableBoostDecay);
  EXPECT_EQ(mover->roadLayer, engine::LayerMask::Of(kRoadLayer));
  EXPECT_NE(mover->GetComponent<engine::CapsuleCollider>(), nullptr);
  // What the mover asks of its body when it is created.
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
  EXPECT_EQ(body->solverIterations(), 10);
  EXPECT_EQ(body->solverVelocityIterations(), 10);
  // A new racer waits for the race: paused and kinematic after its first step.
  ZIVOMoveWithAccelerationRB& waiting = Spawn(Vec3(4, 0, 0), false);
  Steps(1);
  EXPECT_TRUE(waiting.GetComponent<engine::Rigidbody>()->isKinematic());
}

// A racer standing on the road is lifted and let go: by the height of the ray origin above the road
// it hops, flies high or is out of the ray's reach, and lands with the matching callbacks.
TEST_F(MoverTest, DroppedOntoTheRoadTheRacerHopsOrLandsFromHeight) {
  struct Case {
    const char* what;
    float height;  // metres of the pivot above the road; the ray starts 0.5 m higher
    std::vector<std::string> expected;
  };
  const std::vector<std::string> hop{"onGroundedChanged(False)", "onJumping(True)", "onJumpStart()",
                                     "onGroundedChanged(True)",  "onJumping(False)", "onJumpEnd()"};
  std::vector<std::string> fromHeight = hop;
  fromHeight.push_back("onLandFromHeight()");
  const Case cases[] = {
      {"within the grounded band", 0.4f, {}},
      {"a hop", 1.0f, hop},
      {"high", 3.0f, fromHeight},
      {"out of the ray's reach", 30.0f, fromHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(*mover, Vec3(0, 0, 0));
    Steps(20);
    ASSERT_TRUE(mover->IsGrounded());
    MoverCallbackLog contact;
    contact.Watch(*mover, kContactCallbacks);
    Place(*mover, Vec3(0, c.height, 0));
    Steps(200);
    EXPECT_EQ(contact.Lines(), c.expected) << ::testing::PrintToString(contact.Lines());
    EXPECT_TRUE(mover->IsGrounded());
    // Within the grounded band the step keeps the velocity in the road's plane: the racer settles
    // onto the road only under the engine's own gravity.
    EXPECT_GT(mover->transform().position().y, -0.05f);
    EXPECT_LT(mover->transform().position().y, 0.5f);
    mover->onGroundedChanged.Clear();
    mover->onJumping.Clear();
    mover->onJumpStart.Clear();
    mover->onJumpEnd.Clear();
    mover->onLandFromHeight.Clear();
    mover->onJumpHigh.Clear();
  }
}

TEST_F(MoverTest, DrivingOffTheStepIsAJumpThatLandsFromHeight) {
  Place(*mover, Vec3(0, 0, 380));
  MoverTestFollower& follower = JoinFollower(*mover);
  Steps(1);
  mover->StartMove();
  mover->forceSpeed(40);  // 23 m/s
  calls.Watch(*mover, {"onGroundedChanged", "onJumping", "onJumpStart", "onJumpEnd", "onLandFromHeight",
                       "isNotUseAddGravity"});
  bool pulledDownInTheAir = false;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    if (!mover->IsGrounded() && mover->transform().position().z > 400) pulledDownInTheAir = true;
  }
  std::vector<std::string> contact;
  for (const std::string& line : calls.Lines())
    if (line.rfind("isNotUseAddGravity", 0) != 0) contact.push_back(line);
  EXPECT_EQ(contact, (std::vector<std::string>{"onGroundedChanged(False)", "onJumping(True)", "onJumpStart()",
                                               "onGroundedChanged(True)", "onJumping(False)", "onJumpEnd()",
                                               "onLandFromHeight()"}));
  EXPECT_TRUE(pulledDownInTheAir);
  EXPECT_EQ(follower.groundStates, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_GT(mover->transform().position().y, -2.05f);
  EXPECT_LT(mover->transform().position().y, -1.5f);
  EXPECT_GT(mover->transform().position().z, 405);
}

// The ray runs along the track's down axis; a hit counts only when its normal is more than 0.1 along
// the track up. A nearly level up axis grazes the deck behind the racer.
TEST_F(MoverTest, AHitAlmostAlongTheRayIsNoRoad) {
  struct Case {
    Vec3 up;
    bool grounded;
  };
  for (const Case& c : {Case{Vec3(0, 0.09f, 1), false}, Case{Vec3(0, 0.2f, 1), true}}) {
    SCOPED_TRACE(c.up.y);
    Place(*mover, Vec3(0, 0, 20));
    mover->setSplineUpVector(Vec3(0, 1, 0));
    Steps(5);
    ASSERT_TRUE(mover->IsGrounded());
    mover->setSplineUpVector(c.up);
    Steps(1);
    EXPECT_EQ(mover->IsGrounded(), c.grounded);
    EXPECT_EQ(mover->RoadNormal(), c.grounded ? Vec3(0, 1, 0) : engine::math::Normalized(c.up));
  }
  // Too short to be an up vector: ignored.
  mover->setSplineUpVector(Vec3(0, 0.03f, 0));
  EXPECT_EQ(State(*mover, "splineUp").asVector3(), engine::math::Normalized(Vec3(0, 0.2f, 1)));
}

TEST_F(MoverTest, OnTheBankedCurveTheVelocityFollowsTheTiltedRoad) {
  const float angle = 45 * engine::math::kDeg2Rad;
  const Vec3 centreLine(-80 + 80 * std::cos(angle), -2, 600 + 80 * std::sin(angle));
  Place(*mover, centreLine + Vec3(0, 0.3f, 0));
  Steps(30);
  ASSERT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(engine::math::Angle(mover->RoadNormal(), Vec3(0, 1, 0)), 12, 0.2f);
  // Tilted toward the curve's centre.
  EXPECT_LT(mover->RoadNormal().x, 0);
  EXPECT_LT(mover->RoadNormal().z, 0);

  // Driving world-forward across the bank: the velocity is laid into the road's plane, so it climbs.
  mover->Move(Vec3(0, 0, 1));
  mover->forceSpeed(10);
  Steps(20);
  const Vec3 v = mover->CurrentVelocity();
  EXPECT_GT(v.y, 0.1f * glm::length(v));
  EXPECT_NEAR(glm::dot(engine::math::Normalized(v), mover->RoadNormal()), 0, 0.02f);
}

// In the air the step adds G × m × n × Δ² in its n-th airborne step, m easing toward the multiplier
// by 5 % per step; road gravity pulls along the track's down axis instead. A firm touch-down starts
// both again from 0.
TEST_F(MoverTest, ExtraGravityGrowsWithTheTimeInTheAir) {
  ZIVOMoveWithAccelerationRB& racer = Spawn(Vec3(0, 10, 60));
  racer.additionalGravityMultiplier = 1;
  const float g = 9.81f;
  for (int n = 1; n <= 6; ++n) {
    Steps(1);
    const float eased = 1 - std::pow(0.95f, static_cast<float>(n));
    EXPECT_NEAR(racer.CurrentVelocity().y, -g * eased * n * kStep * kStep, 1e-7) << n;
    EXPECT_NEAR(racer.CurrentVelocity().x, 0, 1e-7);
  }

  ZIVOMoveWithAccelerationRB& tilted = Spawn(Vec3(0, 10, 80));
  tilted.useRoadGravity = true;
  tilted.roadGravityMultiplier = 2;
  const Vec3 up = engine::math::Normalized(Vec3(0.6f, 0.8f, 0));
  tilted.setSplineUpVector(up);
  Steps(3);
  const float eased = 2 * (1 - std::pow(0.95f, 3.0f));
  const Vec3 expected = -up * g * eased * 3.0f * kStep * kStep;
  EXPECT_NEAR(glm::distance(tilted.CurrentVelocity(), expected), 0, 1e-6);

  // The first racer comes down (at this multiplier only after a long while) and starts again.
  Place(racer, Vec3(0, 0, 60));
  Steps(3);
  ASSERT_TRUE(racer.IsGrounded());
  EXPECT_EQ(State(racer, "gravityTime").asFloat(), 0);
  EXPECT_EQ(State(racer, "smoothAddGravity").asFloat(), 0);
  Place(racer, Vec3(0, 10, 60));
  Steps(1);
  EXPECT_NEAR(racer.CurrentVelocity().y, -g * 0.05f * kStep * kStep, 1e-7);
}

TEST_F(MoverTest, WithoutARoadLayerTheRacerIsAlwaysOutOfReach) {
  ZIVOMoveWithAccelerationRB& racer = Spawn(Vec3(3, 0, 30));
  racer.roadLayer = engine::LayerMask::Nothing();
  MoverCallbackLog log;
  log.Watch(racer, {"isNotUseAddGravity", "onGroundedChanged"});
  Steps(3);
  EXPECT_FALSE(racer.IsGrounded());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>(3, "isNotUseAddGravity(False)")));
  EXPECT_TRUE(State(racer, "wasAboveRaycastRange").asBool());
}

// A switch-off runs 0.3 s of game time from the first call; a second call meanwhile is ignored.
TEST_F(MoverTest, TheRoadRaySwitchOffRunsOnceForItsDuration) {
  Steps(2);
  ASSERT_TRUE(mover->IsGrounded());
  calls.Watch(*mover, {"onGroundedChanged"});
  mover->DisableRaycastGroundFor(0.3f);
  int off = 0;
  for (int i = 1; i <= 30 && calls.Count("onGroundedChanged") < 2; ++i) {
    if (i == 5) mover->DisableRaycastGroundFor(0.3f);
    Steps(1);
    off += !mover->IsGrounded();
  }
  EXPECT_EQ(calls.Lines(), (std::vector<std::string>{"onGroundedChanged(False)", "onGroundedChanged(True)"}));
  EXPECT_NEAR(off, 15, 1);
}

// Mended: a switch-off whose racer is switched off mid-way (returned to a pool, knocked off) no
// longer leaves the ray off and every later switch-off ignored.
TEST_F(MoverTest, SwitchingTheRacerOffEndsARoadRaySwitchOff) {
  struct Case {
    const char* what;
    std::function<void(bool)> switchRacer;
  };
  const Case cases[] = {
      {"object deactivated", [&](bool on) { mover->sceneObject().SetActive(on); }},
      {"component disabled", [&](bool on) { mover->setEnabled(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(*mover, Vec3(0, 0, 0));
    Steps(2);
    ASSERT_TRUE(mover->IsGrounded());
    mover->DisableRaycastGroundFor(5);
    Steps(3);
    EXPECT_FALSE(mover->IsGrounded());
    c.switchRacer(false);
    Steps(2);
    c.switchRacer(true);
    Steps(1);
    EXPECT_TRUE(mover->IsGrounded());
    mover->DisableRaycastGroundFor(0.3f);
    Steps(1);
    EXPECT_FALSE(mover->IsGrounded());
    Steps(20);
    EXPECT_TRUE(mover->IsGrounded());
  }
}

}  // namespace
}  // namespace skate::testing
