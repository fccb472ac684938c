// Bodies under gravity, forces in their four modes, constraints, kinematic moves, teleports and the
// bodies that colliders on children belong to.

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vec3;
using skate::testing::PhysicsTest;

TEST_F(PhysicsTest, BodyFallsUnderGravityAndLandsOnStaticBox) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));  // top face at y = 0
  Rigidbody& ball = Ball("Ball", Vec3(0, 5, 0));
  EXPECT_EQ(physics().gravity(), Vec3(0, -9.81f, 0));

  Steps(25);  // 0.5 s of free fall
  float fallen = 5 - ball.transform().position().y;
  // The formula gives 1.23 m. Stepping in 0.02 s pieces, with the velocity updated before the
  // position, gives about 1.28 m, hence the wide tolerance.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(ball.velocity().y, -9.81f * 0.5f, 0.05f);

  // Another 3 s, far more than the fall needs, so the ball has landed and come to rest.
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);  // resting on the top face
  EXPECT_NEAR(ball.velocity().y, 0.0f, 0.05f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityIsAWorldSettingAndCanBeSwitchedOffPerBody) {
  physics().setGravity(Vec3(0, 0, 2));
  Rigidbody& falls = Ball("Falls", Vec3(0, 0, 0));
  Rigidbody& floats = Ball("Floats", Vec3(5, 0, 0));
  floats.setUseGravity(false);
  Steps(50);  // 1 s
  // 2 m/s² for one second. The new gravity replaces the default instead of adding to it, so
  // nothing may fall along y either.
  EXPECT_NEAR(falls.velocity().z, 2.0f, 1e-3f);
  EXPECT_NEAR(falls.transform().position().y, 0.0f, 1e-5f);
  EXPECT_EQ(floats.velocity(), Vec3(0.0f));
  EXPECT_EQ(floats.transform().position(), Vec3(5, 0, 0));
}

// The same push of 2 along x in each case; only the mode decides whether the mass and the step
// length count.
struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedSpeed;  // m/s after one step of a 2 N(·s) push along x
};

std::string ForceCaseName(const ::testing::TestParamInfo<ForceCase>& info) {
  // Indexed by the enum's numeric value, so the entries must stay in the order of ForceMode.
  // ForceCase{Impulse, 4, 0.5f} gives "Impulse_mass4"; the mass is cut to a whole number, so cases
  // of one mode need masses that differ in it.
  static const char* kModes[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
  return std::string(kModes[static_cast<int>(info.param.mode)]) + "_mass" + std::to_string(static_cast<int>(info.param.mass));
}

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByModeAndMass) {
  const ForceCase& c = GetParam();
  Rigidbody& body = Ball("Body", Vec3(0, 0, 0), 0.5f, c.mass);
  body.setUseGravity(false);
  body.setAngularDrag(0);
  Steps(1);  // in the physics world
  body.AddForce(Vec3(2, 0, 0), c.mode);
  // Force and Acceleration act over a step, so their effect shows only after this one.
  Steps(1);
  EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
}

// For mass 4 the speeds are: Impulse 2 / 4 = 0.5, VelocityChange 2 whatever the mass, Force 2 / 4
// * 0.02 = 0.01 and Acceleration 2 * 0.02 = 0.04.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Impulse, 1, 2}, ForceCase{ForceMode::Impulse, 4, 0.5f},
                                           ForceCase{ForceMode::VelocityChange, 1, 2},
                                           ForceCase{ForceMode::VelocityChange, 4, 2},
                                           ForceCase{ForceMode::Force, 4, 2.0f / 4 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4, 2 * 0.02f}),
                         ForceCaseName);

TEST_F(PhysicsTest, ImpulseAtAnOffsetAlsoSpinsTheBody) {
  Rigidbody& body = Ball("Body", Vec3(0, 0, 0));
  body.setUseGravity(false);
  Steps(1);
  body.AddForceAtPosition(Vec3(1, 0, 0), Vec3(0, 0.5f, 0), ForceMode::Impulse);
  // Read without a step in between: an impulse changes the velocity at once. The body has the
  // default mass of 1, so 1 N·s gives 1 m/s.
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
  // r × F = (0, 0.5, 0) × (1, 0, 0) = (0, 0, -0.5): about -z, in degrees per second.
  EXPECT_LT(body.angularVelocity().z, -1.0f);
  EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenAxesNeitherMoveNorTurn) {
  Rigidbody& body = Ball("Body", Vec3(0, 10, 0));
  body.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  Steps(1);
  // Pushes along a frozen and a free axis together. Only the z part may remain: 3 m/s over 10
  // steps of 0.02 s is 0.6 m.
  body.AddForce(Vec3(3, 0, 3), ForceMode::VelocityChange);
  body.AddTorque(Vec3(0, 50, 0), ForceMode::VelocityChange);
  body.setAngularVelocity(Vec3(90, 90, 90));
  Steps(10);
  Vec3 p = body.transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_NEAR(p.z, 3 * 10 * 0.02f, 1e-3f);
  EXPECT_LT(p.y, 10.0f);  // gravity still pulls along the free axis
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));
  EXPECT_NEAR(engine::math::Angle(body.transform().rotation(), engine::math::kIdentity), 0.0f, 1e-3f);

  body.setVelocity(Vec3(5, 0, 0));
  // No step has run, so the constraint already applies when the velocity is set, not just when the
  // body moves.
  EXPECT_EQ(body.velocity().x, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyTravelsToMovePositionAndPushesDynamicBodies) {
  engine::SceneObject& pusher = Make("Pusher");
  pusher.AddComponent<engine::BoxCollider>()->setSize(Vec3(1, 1, 1));
  auto* kinematic = pusher.AddComponent<Rigidbody>();
  kinematic->setIsKinematic(true);
  // The box's face is at x = 0.5 and the ball's near side at 0.6, so they start apart and the
  // first moves close the gap.
  Rigidbody& ball = Ball("Ball", Vec3(1.0f, 0, 0), 0.4f);
  ball.setUseGravity(false);
  Steps(1);

  for (int i = 1; i <= 20; ++i) {
    // The target is reached within the next step, so each call is followed by exactly one. Moving
    // 0.1 m at a time also gives the body the speed it reports below.
    kinematic->MovePosition(Vec3(0.1f * static_cast<float>(i), 0, 0));
    Steps(1);
    EXPECT_NEAR(pusher.transform().position().x, 0.1f * static_cast<float>(i), 1e-5f) << "step " << i;
  }
  EXPECT_NEAR(pusher.transform().position().y, 0.0f, 1e-6f);  // kinematic bodies ignore gravity
  EXPECT_NEAR(kinematic->velocity().x, 5.0f, 0.01f);          // 0.1 m per 0.02 s
  EXPECT_GT(ball.transform().position().x, 2.0f + 0.4f);      // shoved ahead of the box's face
  EXPECT_GT(ball.velocity().x, 0.0f);

  kinematic->AddForce(Vec3(100, 0, 0), ForceMode::VelocityChange);  // forces do not move it
  Steps(1);
  // With no new target and forces ignored, the body stays at the last position it was sent to.
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Rigidbody& body = Ball("Body", Vec3(0, 0, 0));
  body.setUseGravity(false);
  body.setVelocity(Vec3(1, 0, 0));
  Steps(5);
  body.transform().setPosition(Vec3(10, 20, 30));
  EXPECT_EQ(body.position(), Vec3(10, 20, 30));  // seen at once by the body
  Steps(1);
  // One step at 1 m/s adds 0.02 m to the new position, which shows that the jump itself was not
  // taken for speed.
  EXPECT_NEAR(body.transform().position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(body.transform().position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);

  body.setPosition(Vec3(0, 0, 0));  // the body's own pose: the transform follows after the step
  Steps(1);
  EXPECT_NEAR(body.transform().position().x, 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, CollidersOnChildrenBelongToTheBodyAbove) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  engine::SceneObject& racer = Make("Racer");
  racer.transform().setPosition(Vec3(0, 3, 0));
  auto* body = racer.AddComponent<Rigidbody>();
  engine::SceneObject& shell = Make("Shell", &racer);
  shell.transform().setLocalPosition(Vec3(0, 1, 0));
  auto* capsule = shell.AddComponent<engine::CapsuleCollider>();
  capsule->setRadius(0.5f);
  capsule->setHeight(2.0f);
  // A capsule standing on its round end would topple, and the racer's height would then depend on
  // how it fell.
  body->setConstraints(RigidbodyConstraints::FreezeRotation);
  Steps(1);
  EXPECT_EQ(capsule->attachedRigidbody(), body);

  Steps(150);
  // The capsule's bottom (1 m below its centre, which is 1 m above the pivot) rests on y = 0.
  EXPECT_NEAR(racer.transform().position().y, 0.0f, 0.03f);
  EXPECT_NEAR(shell.transform().position().y, 1.0f, 0.03f);

  // Only the body component goes; the racer and its shell stay, so the capsule is still there to
  // be asked about its body.
  racer.world().DestroyImmediate(body);  // without its body the collider is static again
  Steps(1);
  EXPECT_EQ(capsule->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, SwitchingToKinematicHoldsTheBodyAndBackReleasesIt) {
  Rigidbody& body = Ball("Body", Vec3(0, 10, 0));
  Steps(10);
  body.setIsKinematic(true);
  float held = body.transform().position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(body.transform().position().y, held);
  body.setVelocity(Vec3(0, 5, 0));  // ignored while kinematic
  body.setIsKinematic(false);
  Steps(10);
  // Had the 5 m/s upward been kept, the body would be about 0.8 m higher after these 0.2 s.
  // Falling from rest takes it about 0.2 m down instead.
  EXPECT_LT(body.transform().position().y, held - 0.1f);
  EXPECT_LT(body.velocity().y, 0.0f);
}

TEST_F(PhysicsTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  // Placed exactly at resting height, so the time at rest counts from the start; 200 steps are 4
  // s, twice what sleeping needs.
  Rigidbody& ball = Ball("Ball", Vec3(0, 0.5f, 0));
  auto* journal = ball.sceneObject().AddComponent<skate::testing::ContactJournal>();
  Steps(200);  // Bullet puts a body to sleep after 2 s at rest
  EXPECT_TRUE(ball.IsSleeping());
  size_t heard = journal->lines.size();
  Steps(10);
  // Counts all lines, since the stays are what must stop.
  EXPECT_EQ(journal->lines.size(), heard);  // no stays while asleep

  ball.WakeUp();
  EXPECT_FALSE(ball.IsSleeping());
  ball.Sleep();
  EXPECT_TRUE(ball.IsSleeping());
  ball.AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange);  // a push wakes it
  EXPECT_FALSE(ball.IsSleeping());
  Steps(5);
  // 3 m/s for 0.1 s, less what gravity takes, lifts the ball to roughly y = 0.74.
  EXPECT_GT(ball.transform().position().y, 0.55f);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
  // Builds a whole world of its own on each call, so the two runs share no bodies. The results are
  // copied out as plain numbers because the objects end with the world.
  auto run = [] {
    engine::LogCapture quiet;
    engine::World w;
    auto box = [&](Vec3 p, Vec3 s) {
      engine::SceneObject& o = w.CreateObject("Box");
      o.transform().setPosition(p);
      o.AddComponent<engine::BoxCollider>()->setSize(s);
      return &o;
    };
    box(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    std::vector<engine::SceneObject*> pile;
    for (int i = 0; i < 6; ++i) {
      // Each box starts 0.1 m above the one below and 0.13 m to the side, and is tilted and pushed
      // as well. The pile collapses through many contacts, where a small difference in solving
      // order would soon show.
      engine::SceneObject* o = box(Vec3(0.13f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0), Vec3(1));
      o->AddComponent<Rigidbody>()->AddForce(Vec3(0.3f, 0, 0.2f), ForceMode::VelocityChange);
      o->transform().setEulerAngles(Vec3(0, 10.0f * static_cast<float>(i), 5));
      pile.push_back(o);
    }
    w.Run(3.0f, 0.02f);
    std::vector<float> out;
    for (auto* o : pile) {
      Vec3 p = o->transform().position();
      engine::Quat q = o->transform().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  std::vector<float> first = run();
  // Compared exactly, without a tolerance: all 42 numbers, seven for each of six boxes, must match
  // to the last bit.
  EXPECT_EQ(first, run());
}

}  // namespace
