// The rigid-body look: share and turn rate on the body, its horizontal-plane mode on a reference
// frame, the flip guard, the dynamic share, and the refusal of a zero reference up.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/behaviours/zivo_look_rb.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

class LookRBTest : public KitTest {
 protected:
  ZIVOLookRB& Looker(engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None) {
    return AddConfigured<ZIVOLookRB>("Looker", Vec3(0), [&](ZIVOLookRB& l) {
      engine::SceneObject& o = l.sceneObject();
      o.AddComponent<engine::SphereCollider>();
      engine::Rigidbody* rb = o.AddComponent<engine::Rigidbody>();
      rb->setUseGravity(false);
      rb->setConstraints(constraints);
    });
  }
  Quat Rotation(ZIVOLookRB& l) { return l.body()->rotation(); }
  bool Finite(const Quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }
};

TEST_F(LookRBTest, TakesOverTheBodysConstraints) {
  ZIVOLookRB& l = Looker(engine::RigidbodyConstraints::FreezePosition);
  EXPECT_EQ(l.body()->constraints(), engine::RigidbodyConstraints::FreezeRotation);
}

TEST_F(LookRBTest, ShareAndTurnRateTurnTheBody) {
  ZIVOLookRB& l = Looker();
  Recorder<Vec3> rotations(l.onLookRotation);
  l.TargetTransformPercent(&Point("Target", Vec3(5, 0, 0)), 0.25f);
  l.globalSpeed = 2;  // multiplies the share too
  Steps(1);
  ExpectRotation(Rotation(l), math::Euler(0, 45, 0));
  ExpectVec(rotations.last(), Vec3(0, 45, 0), 1e-3f);

  l.LookDirectionSpeed(Vec3(0, 0, 1), 90);
  l.SetPercent(0);
  Steps(25);  // 45 degrees back at 180 a second takes 0.25 s; then it holds
  ExpectRotation(Rotation(l), math::kIdentity);
}

TEST_F(LookRBTest, ReachedWithinOneCentimetre) {
  ZIVOLookRB& l = Looker();
  Recorder<Vec3> reached(l.onReachTarget), rotations(l.onLookRotation);
  l.TargetTransformSpeed(&Point("Target", Vec3(0.005f, 0, 0)), 90);
  Steps(3);
  EXPECT_EQ(reached.count(), 3u);
  EXPECT_EQ(rotations.count(), 0u);
}

TEST_F(LookRBTest, HorizontalModeStaysUprightOnTheReferenceFrame) {
  ZIVOLookRB& l = Looker();
  l.percentFollow = 1;
  l.lockY = true;  // no part in horizontal-plane mode
  l.onConstrainToHorizontalPlane();
  Recorder<Vec3> directions(l.onLookDirection);
  l.LookDirection(Vec3(1, 5, 0));
  Steps(1);
  ExpectRotation(Rotation(l), math::Euler(0, 90, 0));
  ExpectVec(directions.last(), math::Normalized(Vec3(1, 5, 0)));  // keeps its vertical part
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Target Forward dot with RefUp: 0 (should be ~0)"));

  // On a frame tilted 90 degrees about z: up is world -x, so "upright" lies on its side.
  l.SetReferenceVectors(Vec3(0, 0, 1), Vec3(-1, 0, 0));
  l.LookDirection(Vec3(0, 3, 1));
  Steps(1);
  const Quat r = Rotation(l);
  ExpectVec(math::Rotate(r, math::kUp), Vec3(-1, 0, 0), 1e-3f);
  ExpectVec(math::Rotate(r, math::kForward), math::Normalized(Vec3(0, 3, 1)), 1e-3f);
}

TEST_F(LookRBTest, HorizontalModeAlongTheUpAxisFacesTheReferenceForward) {
  ZIVOLookRB& l = Looker();
  l.percentFollow = 1;
  l.constrainToHorizontalPlane = true;
  l.SetReferenceVectors(Vec3(1, 0, 0), Vec3(0, 1, 0));
  l.LookDirection(Vec3(0, 1, 0));
  log.Clear();
  Steps(2);
  ExpectRotation(Rotation(l), math::Euler(0, 90, 0));
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 2u);  // on every such step
}

TEST_F(LookRBTest, ZeroReferenceUpIsRefusedAndNoRotationGoesBad) {
  ZIVOLookRB& l = Looker();
  l.percentFollow = 1;
  l.constrainToHorizontalPlane = true;
  l.SetReferenceUp(Vec3(0));
  l.SetReferenceVectors(Vec3(1, 0, 0), Vec3(0));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[ZIVOLookRB] SetReferenceUp was given a zero up vector; the reference frame is left as it was."));
  EXPECT_EQ(l.referenceUp(), Vec3(0, 1, 0));
  EXPECT_EQ(l.referenceForward(), Vec3(0, 0, 1));  // the whole call is refused

  l.LookDirection(Vec3(1, 0, 1));
  Steps(2);
  EXPECT_TRUE(Finite(Rotation(l)));
  ExpectRotation(Rotation(l), math::Euler(0, 45, 0));
}

TEST_F(LookRBTest, ForwardAlongTheUpAxisGivesNoFrameAndNoTurn) {
  ZIVOLookRB& l = Looker();
  l.percentFollow = 1;
  l.constrainToHorizontalPlane = true;
  l.SetReferenceUp(Vec3(0, 0, 1));  // the reference forward is (0, 0, 1) too
  l.LookDirection(Vec3(0, 0, 1));
  Steps(2);
  EXPECT_TRUE(Finite(Rotation(l)));
  ExpectRotation(Rotation(l), math::kIdentity);
}

TEST_F(LookRBTest, FlipGuardRefusesStepsBeyondItsThreshold) {
  ZIVOLookRB& l = Looker();
  Recorder<Vec3> rotations(l.onLookRotation);
  l.LookDirectionPercent(Vec3(0.001f, 0, -1), 1);  // almost straight behind: a 180-degree step
  Steps(3);
  ExpectRotation(Rotation(l), math::kIdentity);
  EXPECT_EQ(rotations.count(), 0u);

  l.SetPercent(0.5f);  // 90 degrees a step: accepted
  Steps(1);
  EXPECT_EQ(rotations.count(), 1u);
  EXPECT_NEAR(math::Angle(Rotation(l), math::kIdentity), 90, 0.1f);

  // Turned from outside to the other side: the guard measures from the last rotation it applied ...
  l.transform().setRotation(math::Euler(0, -90, 0));
  l.LookDirectionPercent(Vec3(0, 0, 1), 0.1f);
  Steps(1);
  EXPECT_EQ(rotations.count(), 1u);
  l.ResetRotation();  // ... until it is re-armed from the body's rotation
  Steps(1);
  EXPECT_EQ(rotations.count(), 2u);
}

TEST_F(LookRBTest, DynamicShareEasesTowardItsBoundedGoal) {
  ZIVOLookRB& l = Looker();  // created with a share of 0: the dynamic share starts there
  l.percentFollow = 0.4f;
  l.useDynamicPercent = true;
  l.SetPercentMultiplier(5);
  EXPECT_EQ(l.percentMultiplier, 2.0f);
  l.SetPercentMultiplier(2);
  l.bonusPercent = 0.1f;
  Recorder<float> percents(l.onPercentChange);
  Steps(1);
  EXPECT_NEAR(l.targetDynamicPercent(), 0.9f, 1e-6f);  // 0.4 × 2 + 0.1
  float expected = 0.9f * 0.02f;                        // 2 % of the way in a 0.02 s step
  EXPECT_NEAR(l.currentDynamicPercent(), expected, 1e-6f);
  Steps(1);
  expected += (0.9f - expected) * 0.02f;
  EXPECT_NEAR(l.currentDynamicPercent(), expected, 1e-6f);
  EXPECT_EQ(percents.count(), 2u);  // every step while it differs from percentFollow

  l.maxPercent = 0.5f;
  Steps(1);
  EXPECT_EQ(l.targetDynamicPercent(), 0.5f);
  l.minPercent = 0.95f;  // raised to the lower bound first
  Steps(1);
  EXPECT_EQ(l.targetDynamicPercent(), 0.95f);
}

TEST_F(LookRBTest, LookDirectionIsRefusedWhileSwitchedOff) {
  ZIVOLookRB& l = Looker();
  Recorder<Vec3> starts(l.onStartLook);
  l.setEnabled(false);
  l.LookDirection(Vec3(1, 0, 0));
  EXPECT_EQ(starts.count(), 0u);
  l.LookDirectionSpeed(Vec3(1, 0, 0), 90);  // still stored
  EXPECT_EQ(starts.count(), 1u);
  l.percentFollow = 1;
  l.setEnabled(true);
  Steps(1);
  ExpectRotation(Rotation(l), math::Euler(0, 90, 0));
}

}  // namespace
}  // namespace kit_test
