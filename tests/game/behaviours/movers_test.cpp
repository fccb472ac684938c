// Simple movers and jumps: the transform mover and jump per frame, the rigid-body mover and jump per
// fixed step against a ground box.

#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/behaviours/zivo_jump.h"
#include "game/behaviours/zivo_jump_rb.h"
#include "game/behaviours/zivo_move.h"
#include "game/behaviours/zivo_move_rb.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kGravity = 9.81f;

class SimpleMoverTest : public KitTest {
 protected:
  // A ground box whose top is at y = 0.
  void Ground(int layer = 0) {
    engine::SceneObject& g = Make("Ground");
    g.setLayer(layer);
    g.transform().setPosition(Vec3(0, -0.5f, 0));
    g.AddComponent<engine::BoxCollider>()->setSize(Vec3(100, 1, 100));
  }
  // A ball body that the component on it (added by `configure`) drives.
  template <class T>
  T& Ball(const Vec3& position, int layer = 0) {
    return AddConfigured<T>("Ball", position, [&](T& c) {
      c.sceneObject().setLayer(layer);
      c.sceneObject().template AddComponent<engine::SphereCollider>()->setRadius(0.25f);
      c.sceneObject().template AddComponent<engine::Rigidbody>();
    });
  }
};

TEST_F(SimpleMoverTest, TransformMoverMovesByItsSpeedAndReportsEveryFrame) {
  ZIVOMove& m = Add<ZIVOMove>("Mover");
  Recorder<float> speeds(m.onMoveSpeed), heights(m.onMoveHeight);
  Recorder<Vec3> directions(m.onMoveDirection), positions(m.onMovePosition);
  Steps(2);  // speed 0: it stands, yet reports
  EXPECT_EQ(positions.count(), 2u);
  EXPECT_EQ(m.transform().position(), Vec3(0));

  m.move(2, Vec3(0, 0, 5));  // stored as given, normalised when used
  Steps(1);
  ExpectVec(m.transform().position(), Vec3(0, 0, 0.04f));
  EXPECT_EQ(directions.last(), Vec3(0, 0, 5));

  m.move(Vec2(3, 4));
  EXPECT_EQ(m.speed, 5.0f);
  ExpectVec(m.direction, Vec3(0.6f, 0, 0.8f));
  m.move(Vec3(0, 10, 0));
  m.lockY = true;
  m.damping = 100;  // 2 m/s lost per 0.02 s frame
  Steps(1);
  ExpectVec(m.transform().position(), Vec3(0, 0, 0.04f));  // no vertical part
  EXPECT_FLOAT_EQ(m.speed, 8);
  EXPECT_EQ(heights.last(), 0.0f);
  EXPECT_EQ(speeds.last(), 8.0f);
}

TEST_F(SimpleMoverTest, TransformMoverRestartsAtItsDefaultSpeedOnEachEnable) {
  ZIVOMove& m = Add<ZIVOMove>("Mover");
  m.defaultSpeed = 3;
  m.transform().setRotation(engine::math::Euler(0, 90, 0));
  m.move(Vec3(0, 0, 1));
  m.setEnabled(false);
  m.setEnabled(true);
  EXPECT_EQ(m.speed, 3.0f);
  ExpectVec(m.direction, Vec3(1, 0, 0));  // the object's forward axis
}

TEST_F(SimpleMoverTest, TransformJumpRisesFallsAndLandsOnItsGround) {
  ZIVOJump& j = Add<ZIVOJump>("Jumper", Vec3(0, 2, 0));
  Recorder<float> speeds(j.onJumpSpeed), heights(j.onJumpHeight);
  Steps(1);  // the starting height becomes the ground
  EXPECT_EQ(j.groundOffset, 2.0f);
  EXPECT_EQ(speeds.last(), 0.0f);
  EXPECT_EQ(heights.last(), 0.0f);

  j.jump();
  j.jump();
  j.jump();  // the third before touching the ground is ignored
  EXPECT_EQ(j.jumpCount(), 2);
  Steps(1);
  const float v = 5 - kGravity * kStep;
  EXPECT_NEAR(speeds.last(), v, 1e-5f);
  EXPECT_NEAR(j.transform().position().y, 2 + v * kStep, 1e-5f);
  EXPECT_NEAR(heights.last(), v * kStep, 1e-5f);

  Steps(60);  // well past the landing
  EXPECT_EQ(j.transform().position().y, 2.0f);
  EXPECT_EQ(j.jumpCount(), 0);
  j.setOffset(1);
  EXPECT_FALSE(j.autoOffset);
  Steps(30);
  EXPECT_EQ(j.transform().position().y, 1.0f);
}

TEST_F(SimpleMoverTest, RigidBodyMoverSetsTheVelocityAndLockYKeepsGravity) {
  Ground();
  ZIVOMoveRB& m = Ball<ZIVOMoveRB>(Vec3(0, 3, 0));
  engine::Rigidbody& rb = *m.body();
  EXPECT_TRUE(rb.useGravity());
  EXPECT_TRUE(engine::HasAny(rb.constraints(), engine::RigidbodyConstraints::FreezeRotationY));
  EXPECT_EQ(rb.collisionDetectionMode(), engine::CollisionDetectionMode::Continuous);

  Recorder<float> heights(m.onMoveHeight);
  Recorder<Vec3> positions(m.onMovePosition);
  m.Move(Vec2(3, 4));
  Steps(10);
  EXPECT_NEAR(rb.velocity().x, 3, 1e-3f);
  EXPECT_NEAR(rb.velocity().z, 4, 1e-3f);
  EXPECT_NEAR(rb.velocity().y, -kGravity * kStep, 1e-2f);  // its vertical velocity is set each step
  EXPECT_NEAR(heights.last(), positions.last().y, 1e-3f);  // the ground top is at 0

  m.lockY = true;
  Steps(10);
  EXPECT_NEAR(rb.velocity().y, -kGravity * kStep * 11, 0.05f);  // now gravity builds up
  m.Move(0, Vec3(0, 0, 1));
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-4f);  // speed 0 holds it still (but for gravity)
  m.groundCheckDistance = 0.1f;
  Steps(1);
  EXPECT_EQ(heights.last(), kInf);
}

TEST_F(SimpleMoverTest, RigidBodyJumpCountsJumpsUntilTheGroundIsCloseBelow) {
  Ground(0);
  ZIVOJumpRB& j = Ball<ZIVOJumpRB>(Vec3(0, 5, 0), 8);
  j.groundLayer = engine::LayerMask::Of(0);
  j.body()->setUseGravity(false);
  EXPECT_EQ(j.body()->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
  Recorder<float> speeds(j.onJumpSpeed), heights(j.onJumpHeight);
  j.body()->setVelocity(Vec3(1, -3, 0));

  j.Jump();
  EXPECT_NEAR(j.body()->velocity().y, 5, 1e-4f);  // the fall is replaced, not added to
  EXPECT_NEAR(j.body()->velocity().x, 1, 1e-4f);
  j.Jump(2);
  j.Jump();
  EXPECT_EQ(j.jumpCount(), 2);
  EXPECT_EQ(speeds.values, (std::vector<float>{5, 2}));
  Steps(1);
  EXPECT_GT(heights.last(), 4.9f);  // no limit on the reporting ray
  EXPECT_EQ(j.jumpCount(), 2);

  j.body()->setVelocity(Vec3(0));
  j.transform().setPosition(Vec3(0, 0.15f, 0));  // the pivot within 0.2 m of the ground
  Steps(1);
  EXPECT_EQ(j.jumpCount(), 0);
  EXPECT_NEAR(heights.last(), 0.15f, 1e-3f);
}

}  // namespace
}  // namespace kit_test
