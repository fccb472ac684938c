// Body aim: the look-at and hand goals the components set in the animator's inverse-kinematics
// pass, the hips turned toward a target with axis locks, and the smooth look at a target.

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "game/foundation/body_aim/humanoid_ik.h"
#include "game/foundation/body_aim/ik_lower_body.h"
#include "game/foundation/body_aim/ik_upper_body.h"
#include "game/foundation/body_aim/look_at_target_with_parent_follow.h"
#include "tests/game/foundation/global_speed/demo_animator.h"
#include "tests/support/world_test.h"

namespace {

using engine::AvatarIKGoal;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The angle between two rotations, in degrees.
float Apart(const Quat& a, const Quat& b) { return math::Angle(a, b); }

// Gives each test a body with an animator and a target whose turn and scale are both non-trivial,
// so an offset applied in the wrong space gives a visibly different goal.
class BodyAimTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    body = &Make("Body");
    animator = &skate::testing::AddDemoAnimator(*body, {});
    target = &Make("Target").transform();
    target->SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));  // facing +x
    // Offsets in the target's local space double in world space.
    target->setLocalScale(Vec3(2.0f));
  }
  engine::SceneObject* body = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* target = nullptr;
};

// The target stands at (1, 2, 3) facing +x with scale 2, so the local offset (0, 0, 1) becomes (2,
// 0, 0) and the aim point is (3, 2, 3). Yaw 90 plus the offset of -90 gives 0, so the aim
// direction is world +z, and the goal lies 0.01 along it at (3, 2, 3.01).
TEST_F(BodyAimTest, UpperBodyLooksAtTheOffsetAimPointWithItsWeights) {
  auto* aim = body->AddComponent<skate::IKUpperBody>();
  aim->lookTarget = target;
  aim->positionOffset = {0, 0, 1};   // 2 m along the target's forward, scaled
  aim->rotationOffset = {0, -90, 0};  // aims back along world +z
  aim->weight = 0.8f;
  Frames(1);

  // The test never assigns the animator, so the component has to find it on its own object.
  EXPECT_EQ(aim->animator.get(), animator);
  const engine::LookAtGoal& look = animator->lookAt();
  EXPECT_FLOAT_EQ(look.weight, 0.8f);
  // Only `weight` was set above; these four are the component's own defaults.
  EXPECT_FLOAT_EQ(look.bodyWeight, 0.5f);
  EXPECT_FLOAT_EQ(look.headWeight, 1.0f);
  EXPECT_FLOAT_EQ(look.eyesWeight, 0.0f);
  EXPECT_FLOAT_EQ(look.clampWeight, 0.5f);
  ExpectNear(look.position, Vec3(3, 2, 3) + 0.01f * Vec3(0, 0, 1));
}

TEST_F(BodyAimTest, UpperBodyDoesNothingAtWeightZeroOrWithoutATarget) {
  auto* aim = body->AddComponent<skate::IKUpperBody>();
  aim->lookTarget = target;
  aim->weight = 0;
  Frames(1);
  EXPECT_EQ(animator->lookAt().weight, 0.0f);
  EXPECT_EQ(animator->lookAt().position, Vec3(0.0f));
  // Back to full weight, so that the missing target alone accounts for the second result.
  aim->weight = 1;
  aim->lookTarget = nullptr;
  Frames(1);
  EXPECT_EQ(animator->lookAt().position, Vec3(0.0f));
}

// The right hand's offset of 0.5 up doubles with the target's scale, so (1, 2, 3) becomes (1, 3,
// 3), and yaw 90 plus 90 gives 180. The left hand has weight 0, yet its position must still
// arrive.
TEST_F(BodyAimTest, HandsGoToTheirTargetsAndAWeightOfZeroStillSetsTheGoals) {
  auto* hands = body->AddComponent<skate::HumanoidIK>();
  hands->animator = animator;
  hands->rightHandTarget = target;
  hands->rightHandWeight = 0.25f;
  hands->rightHandPositionOffset = {0, 0.5f, 0};
  hands->rightHandRotationOffset = {0, 90, 0};
  engine::Transform& left = Make("Left").transform();
  left.setPosition({-1, 1, 0});
  hands->leftHandTarget = &left;
  hands->leftHandWeight = 0;
  Frames(1);

  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.25f);
  EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0.25f);
  ExpectNear(animator->GetIKPosition(AvatarIKGoal::RightHand), {1, 3, 3});
  EXPECT_LT(Apart(animator->GetIKRotation(AvatarIKGoal::RightHand), math::Euler(0, 180, 0)), 0.01f);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  ExpectNear(animator->GetIKPosition(AvatarIKGoal::LeftHand), {-1, 1, 0});

  // Without an animator the component sets nothing, and the old goal reads as zero a frame later:
  // goals do not carry over and must be set again in each pass.
  hands->animator = nullptr;
  Frames(1);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vec3(0.0f));
}

// Adds the hips and a goal to the body. The hips start at the origin without rotation, which the
// expected angles rely on.
class LowerBodyTest : public BodyAimTest {
 protected:
  // Call once per test, before the first frame. The hips object is made in either case; `withHips`
  // only decides whether the animator has a bone that points to it.
  skate::IKLowerBody& Aim(bool withHips = true) {
    hips = &Make("Hips", body).transform();
    if (withHips) {
      engine::HumanBone bone;
      // The path has to match the name of the child object made above.
      bone.path = "Hips";
      animator->humanBones.push_back(bone);
    }
    auto* aim = body->AddComponent<skate::IKLowerBody>();
    aim->lowerBodyTarget = &Make("Goal").transform();
    aim->lowerBodyTarget->setPosition({5, 5, 0});  // up and to the right: yaw 90, pitch -45
    return *aim;
  }
  engine::Transform* hips = nullptr;
};

TEST_F(LowerBodyTest, HipsTurnTowardTheTargetOnTheFreeAxesOnly) {
  struct Case {
    bool lockX, lockY, lockZ;
    float weight;
    Vec3 expected;  // Euler degrees of the hips afterwards
  };
  // 315 is the pitch of -45 written in the range 0 to 360. A locked axis keeps the 0 it started
  // with, whatever the goal asks for.
  const Case cases[] = {
      {false, false, false, 1.0f, {315, 90, 0}},
      {true, false, false, 1.0f, {0, 90, 0}},
      {false, true, false, 1.0f, {315, 0, 0}},
      {true, true, true, 1.0f, {0, 0, 0}},
  };
  auto& aim = Aim();
  for (const Case& c : cases) {
    // Each case has to start from no rotation, or the turn left by the previous case would show on
    // the locked axes.
    hips->setRotation(math::kIdentity);
    aim.lockX = c.lockX;
    aim.lockY = c.lockY;
    aim.lockZ = c.lockZ;
    aim.weight = c.weight;
    Frames(1);
    // Measures the angle between the rotations, since different Euler triples can describe the
    // same rotation.
    EXPECT_LT(Apart(hips->rotation(), math::Euler(c.expected)), 0.01f)
        << c.lockX << c.lockY << c.lockZ << " got " << math::ToString(math::EulerAngles(hips->rotation()));
  }
}

TEST_F(LowerBodyTest, WeightBlendsTheTurnAndZeroLeavesTheHips) {
  auto& aim = Aim();
  // With pitch locked the full turn is a pure yaw of 90, so half weight must read as 45 on y
  // alone.
  aim.lockX = true;
  aim.weight = 0.5f;
  Frames(1);
  EXPECT_NEAR(math::EulerAngles(hips->rotation()).y, 45.0f, 0.01f);
  hips->setRotation(math::kIdentity);
  aim.weight = 0;
  Frames(1);
  EXPECT_EQ(hips->rotation(), math::kIdentity);
}

// The hips object exists here but no bone names it, so an unchanged rotation shows that the
// component does not look it up by object name.
TEST_F(LowerBodyTest, MissingHipsBoneIsAWarningAndChangesNothing) {
  Aim(false);
  Frames(2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "IKLowerBody: Hips bone not found on Animator!"));
  EXPECT_EQ(hips->rotation(), math::kIdentity);
}

TEST_F(BodyAimTest, LookAtTurnsByItsSpeedTimesTheFrameTime) {
  auto* look = Make("Head").AddComponent<skate::LookAtTargetWithParentFollow>();
  engine::Transform& goal = Make("Goal").transform();
  goal.setPosition({10, 0, 0});  // 90 degrees to the right
  look->target = &goal;
  Frames(1);
  // A speed of 5 over a frame of 1/60 s covers 5/60 of the remaining angle: 90 x 5 / 60 = 7.5
  // degrees.
  EXPECT_NEAR(math::Angle(look->transform().rotation(), math::kIdentity), 90.0f * 5.0f / 60.0f, 0.01f);
  // Each frame leaves 11/12 of the angle, so after 121 frames about 0.002 degrees of the 90
  // remain, within the tolerance.
  Frames(120);
  EXPECT_LT(Apart(look->transform().rotation(), math::Euler(0, 90, 0)), 0.01f);

  // Raises the cap on frame time so that the half-second frame below counts in full.
  engine::Time::setMaximumDeltaTime(1.0f);
  look->transform().setRotation(math::kIdentity);
  Frames(1, 0.5f);  // 5 x 0.5 caps at a full turn
  EXPECT_LT(Apart(look->transform().rotation(), math::Euler(0, 90, 0)), 0.01f);
}

}  // namespace
