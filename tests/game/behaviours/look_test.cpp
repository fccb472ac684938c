// Look actions: share of the turn and turn rate against hand-computed rotations, reach and missing
// targets, the eased retargeting of the share, and the camera-facing billboard.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/behaviours/zivo_look.h"
#include "game/behaviours/zivo_look_at_camera.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

class LookTest : public KitTest {
 protected:
  // Starts at the origin facing +z, so a target on +x is a turn of exactly 90 degrees and the yaw
  // alone describes the result.
  ZIVOLook& Looker() { return Add<ZIVOLook>("Looker"); }
  float Yaw(const ZIVOLook& l) { return l.transform().eulerAngles().y; }
};

// Each step turns half of what is left: 45 of 90 degrees, then 22.5 of 45, giving 67.5. The speed
// event carries the setting of 1, not the degrees turned.
TEST_F(LookTest, ShareOfTheTurnPerStep) {
  ZIVOLook& l = Looker();
  Recorder<Vec3> rotations(l.onLookRotation), directions(l.onLookDirection);
  Recorder<float> speeds(l.onLookSpeed);
  l.targetTransformPercent(&Point("Target", Vec3(5, 0, 0)), 0.5f);
  Steps(1);
  EXPECT_NEAR(Yaw(l), 45, 1e-3f);
  Steps(1);
  EXPECT_NEAR(Yaw(l), 67.5f, 1e-3f);
  ExpectVec(rotations.last(), Vec3(0, 67.5f, 0), 1e-3f);
  ExpectVec(directions.last(), Vec3(1, 0, 0));
  EXPECT_EQ(speeds.last(), 1.0f);

  l.setPercent(1);  // snaps onto the goal
  Steps(1);
  EXPECT_NEAR(Yaw(l), 90, 1e-3f);
}

// At 90 degrees a second a 0.02 s step turns 1.8 degrees, so 25 steps make 45. Doubling
// globalSpeed makes it 3.6 a step, enough for the whole way back in 25.
TEST_F(LookTest, TurnRateTurnsAtMostSpeedDegreesPerSecond) {
  ZIVOLook& l = Looker();
  l.targetTransformSpeed(&Point("Target", Vec3(5, 0, 0)), 90);
  Steps(25);  // 0.5 s
  EXPECT_NEAR(Yaw(l), 45, 1e-2f);
  Steps(25);
  EXPECT_NEAR(Yaw(l), 90, 1e-2f);
  l.globalSpeed = 2;
  // A manual direction takes over from the target, which is still on +x.
  l.lookDirection(Vec3(0, 0, 1));
  Steps(25);  // 90 degrees back at 180 a second
  EXPECT_NEAR(Yaw(l), 0, 1e-2f);
}

// A missing target and a target with no distance are different cases: the first is silent, the
// second reports a reach on each step but no rotation.
TEST_F(LookTest, ReachAndMissingTargets) {
  ZIVOLook& l = Looker();
  Recorder<Vec3> reached(l.onReachTarget), rotations(l.onLookRotation);
  Steps(2);  // useTarget without a target: nothing at all
  EXPECT_EQ(reached.count() + rotations.count(), 0u);

  l.target = &Point("Here", Vec3(0));
  Steps(2);  // the target at its own position: reached every step, no turn
  EXPECT_EQ(reached.count(), 2u);
  EXPECT_EQ(rotations.count(), 0u);
}

// With lockY the two setters differ in when they flatten. lookDirectionSpeed keeps (0, 1, 0), and
// the step finds nothing left of it and reports a reach; lookDirection stores zero, which counts
// as having no direction, so the reach count stays at 2. Both still raise the start event.
TEST_F(LookTest, LockYDropsTheHeightOfManualDirections) {
  ZIVOLook& l = Looker();
  l.lockY = true;
  Recorder<Vec3> reached(l.onReachTarget), starts(l.onStartLook);
  l.lookDirectionSpeed(Vec3(0, 1, 0), 10);  // kept, but nothing of it is left once flattened
  Steps(2);
  EXPECT_EQ(reached.count(), 2u);
  l.lookDirection(Vec3(0, 1, 0));  // flattened when stored: no direction at all
  EXPECT_EQ(l.manualDirection, Vec3(0));
  Steps(2);
  EXPECT_EQ(reached.count(), 2u);
  EXPECT_EQ(starts.count(), 2u);
}

// setPercent clamps the three stored shares to 1 but hands listeners the raw 2, so a listener must
// not take the reported value for the share in use.
TEST_F(LookTest, PercentSettersSetAllThreeShares) {
  ZIVOLook& l = Looker();
  Recorder<float> percents(l.onPercentChange);
  l.setPercent(2);
  EXPECT_EQ(l.percentFollow, 1.0f);
  EXPECT_EQ(l.basePercentFollow(), 1.0f);
  EXPECT_EQ(l.targetPercentFollow(), 1.0f);
  EXPECT_EQ(percents.last(), 2.0f);  // reported as passed
  l.lookDirectionPercent(Vec3(1, 0, 0), 1.5f);  // not clamped
  EXPECT_EQ(l.basePercentFollow(), 1.5f);
}

struct RetargetCase {
  float multiplier;
  float expectedTarget;
};

class LookRetarget : public LookTest, public ::testing::WithParamInterface<RetargetCase> {};

// For a multiplier of 0.5 the goal is 0.6: the first pass gives 0.3 + 0.03 = 0.33, the next 0.33 +
// 0.027 = 0.357.
TEST_P(LookRetarget, EasesTowardTheMappedShareOverFrames) {
  ZIVOLook& l = Looker();
  l.percentFollow = 0.3f;
  l.percentBonus = 0.5f;
  l.minPercentMultiplier = 0.2f;
  l.maxPercentMultiplier = 1;
  l.percentTransitionSpeed = 5;  // 10 % of the remaining way per 0.02 s frame
  // The goal is worked out from the base share, so this frame has to run before
  // changePercentByMultiplier is called.
  Steps(1);                      // the first frame takes the base share
  Recorder<float> percents(l.onPercentChange);

  l.changePercentByMultiplier(GetParam().multiplier);
  const float goal = GetParam().expectedTarget;
  EXPECT_NEAR(l.targetPercentFollow(), goal, 1e-6f);
  ASSERT_EQ(percents.count(), 1u);  // the first pass runs at once
  float expected = 0.3f + (goal - 0.3f) * 0.1f;
  EXPECT_NEAR(percents.last(), expected, 1e-6f);
  Steps(1);
  expected += (goal - expected) * 0.1f;
  EXPECT_NEAR(l.percentFollow, expected, 1e-6f);

  // Easing by tenths would still leave a small rest after 100 steps, so the exact comparisons hold
  // only because the easing ends by setting the goal itself.
  Steps(100);
  EXPECT_FALSE(l.isEasingPercent());
  EXPECT_EQ(l.percentFollow, l.targetPercentFollow());
  EXPECT_EQ(percents.last(), l.targetPercentFollow());
  const size_t settled = percents.count();
  Steps(3);
  EXPECT_EQ(percents.count(), settled);
}

// The goal is the base 0.3 plus the bonus 0.5 times the mapped multiplier; 0.5 maps to 0.6, while
// 1 and -3 both map to 1 and give 0.8.
INSTANTIATE_TEST_SUITE_P(Multipliers, LookRetarget,
                         ::testing::Values(RetargetCase{0.5f, 0.3f + 0.5f * 0.6f},  // 0.2 + 0.8 × 0.5
                                           RetargetCase{1, 0.8f},
                                           RetargetCase{-3, 0.8f}));  // its size, capped at 1

// A first easing left running would keep pulling the share toward 1, so ending at exactly 0 shows
// that the second call replaced it.
TEST_F(LookTest, RetargetingRestartsARunningEasing) {
  ZIVOLook& l = Looker();
  l.percentBonus = 1;
  l.percentTransitionSpeed = 5;
  Steps(1);
  l.changePercentByMultiplier(1);  // toward 1
  Steps(2);
  const float midway = l.percentFollow;
  l.changePercentByMultiplier(0);  // back toward the base, 0
  Steps(100);
  EXPECT_GT(midway, 0.0f);
  EXPECT_EQ(l.percentFollow, 0.0f);
}

class BillboardTest : public KitTest {
 protected:
  // The camera must exist before the sign's first step, because a camera added later is not picked
  // up.
  ZIVOLookAtCamera& Billboard(const Quat& cameraRotation) {
    MainCamera(Vec3(0, 0, -10), cameraRotation);
    return Add<ZIVOLookAtCamera>("Sign");
  }
};

// The expected rotation is built from the camera's forward direction alone; where the camera
// stands relative to the sign plays no part.
TEST_F(BillboardTest, FacesTheWayTheCameraFaces) {
  const Quat cam = math::Euler(20, 30, 0);
  ZIVOLookAtCamera& b = Billboard(cam);
  b.horizontalBillboard = false;
  Steps(1);
  ExpectRotation(b.transform().rotation(), math::LookRotation(math::Rotate(cam, math::kForward)));
}

// The pitch has to be read as a signed angle before it is scaled: half of -10 is -5, while half of
// the raw 350 would tip the sign by 175 degrees.
TEST_F(BillboardTest, UprightBillboardTakesTheHeadingAndAShareOfThePitch) {
  ZIVOLookAtCamera& b = Billboard(math::Euler(-10, 30, 0));  // pitch reads 350: a tilt of -10
  b.tiltFactor = 0.5f;
  Steps(1);
  ExpectRotation(b.transform().rotation(), math::Euler(0, 30, 0) * math::AngleAxis(-5, math::kRight));
  b.tiltFactor = 0;
  Steps(1);
  ExpectRotation(b.transform().rotation(), math::Euler(0, 30, 0));
}

// Looking straight down, the camera's forward has no horizontal part to take a heading from, so
// the sign keeps its own yaw of 70.
TEST_F(BillboardTest, CameraLookingStraightDownKeepsTheObjectsHeading) {
  ZIVOLookAtCamera& b = Billboard(math::Euler(90, 0, 0));
  b.tiltFactor = 0;
  b.transform().setRotation(math::Euler(0, 70, 0));
  Steps(1);
  ExpectRotation(b.transform().rotation(), math::Euler(0, 70, 0));
}

// The late camera is turned by 90 degrees, so the sign would visibly turn if it were looked up
// again after the first step.
TEST_F(BillboardTest, WithoutCameraItNeverTurns) {
  ZIVOLookAtCamera& b = Add<ZIVOLookAtCamera>("Sign");
  Steps(1);
  MainCamera(Vec3(0), math::Euler(0, 90, 0));
  Steps(2);
  EXPECT_EQ(b.transform().rotation(), math::kIdentity);
}

}  // namespace
}  // namespace kit_test
