// Speed camera: the band widening table, the easing, the shake strength and frequency, the boost
// pulse and its restart, the shake transition, degenerate bands; the back-off; the pipeline blur
// from a body's speed.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/render/post_processing.h"
#include "engine/time/time.h"
#include "game/presentation/camera/camera_fov_by_speed.h"
#include "game/presentation/camera/motion_blur_speed_controller.h"
#include "game/presentation/camera/zivo_camera_auto_backwalk.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

namespace math = engine::math;
using skate::CameraFOVBySpeed;
using skate::MotionBlurSpeedController;
using skate::ZivoCameraAutoBackwalk;

// Steps the speed-driven camera effects frame by frame and compares the field of view, camera
// position and blur with values worked out by hand. For the view and shake, a test sets a speed or
// triggers a boost, runs a frame and reads the result from the main camera that Rig created. The
// back-off test moves a holder object instead, and the blur tests set a rigidbody's velocity and
// read the override in a volume profile. Since effects are applied during a frame, a value set by
// a test shows on the camera only after the next one.
class CameraFovTest : public PresentationTest {
 protected:
  // The camera gets its position and its view of 60 before the effects' first frame, so the tests
  // can measure every change from 60 and (0, 2, -5).
  CameraFOVBySpeed& Rig() {
    cam = &MainCamera(Vec3(0, 2, -5));
    cam->fieldOfView = 60;
    CameraFOVBySpeed& fov = Add<CameraFOVBySpeed>("Camera Effects");
    Frame();
    return fov;
  }
  engine::Camera* cam = nullptr;
};

struct BandCase {
  float speed;
  float add;
};

// Each BandCase runs as its own test with a fresh rig, so easing from one speed cannot carry over
// into the next.
class FovBands : public CameraFovTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(FovBands, TheBandsWidenTheViewAndTheEasedViewFollowsAtRateFive) {
  CameraFOVBySpeed& fov = Rig();
  fov.SetSpeed(GetParam().speed);
  EXPECT_NEAR(fov.BandFovAdd(GetParam().speed), GetParam().add, 1e-4f);
  Frame();
  // One frame covers the share 5 x frame time of the way from zero: at speed 32.5 the target is 5,
  // so a frame of 1/60 s gives about 0.417 and a view of 60.417.
  const float eased = GetParam().add * kFrame * 5;
  EXPECT_NEAR(fov.smoothFov(), eased, 1e-4f);
  EXPECT_NEAR(cam->fieldOfView, 60 + eased, 1e-4f);
}

// The first band rises from 0 at 30 to 10 at 35. The second starts again from 0 at 35 and reaches
// 20 at 40, so 35.5 gives 0.5 / 5 x 20 = 2, less than at 35. Above 40 it stays at 20.
INSTANTIATE_TEST_SUITE_P(Defaults, FovBands,
                         ::testing::Values(BandCase{29, 0}, BandCase{30, 0}, BandCase{32.5f, 5}, BandCase{35, 10},
                                           BandCase{35.5f, 2},  // band 2 takes over just above 35
                                           BandCase{40, 20}, BandCase{50, 20}));

TEST_F(CameraFovTest, ShakeGrowsWithSpeedInStrengthAndFrequency) {
  CameraFOVBySpeed& fov = Rig();
  EXPECT_EQ(fov.ShakeFactor(29), 0);
  EXPECT_FLOAT_EQ(fov.ShakeFactor(35), 0.5f);
  EXPECT_EQ(fov.ShakeFactor(45), 1);

  fov.SetSpeed(35);  // factor 0.5: frequency 17.5, strength 0.25 x 0.1
  Frame();
  // The noise is sampled at game time x frequency. Subtracting 0.5 centres it, so the camera sways
  // to both sides by about 0.0125 at most, in x and y but not in z.
  const float phase = engine::Time::time() * 17.5f;
  const float s = 0.1f * 0.25f;
  ExpectVec(cam->transform().localPosition(),
            Vec3(s * (math::PerlinNoise(phase, 0) - 0.5f), 2 + s * (math::PerlinNoise(0, phase) - 0.5f), -5), 1e-6f);

  fov.SetSpeed(10);  // no shake: the camera sits exactly where it started
  Frame();
  ExpectVec(cam->transform().localPosition(), Vec3(0, 2, -5), 0);
}

TEST_F(CameraFovTest, ASecondBoostRestartsThePulseWhichEndsSevenTenthsOfASecondLater) {
  CameraFOVBySpeed& fov = Rig();
  fov.TriggerFOVBoost();
  // The bonus is already above zero without a frame, as the pulse takes its first step inside the
  // call.
  EXPECT_GT(fov.fovBonus(), 0);
  Seconds(0.1f);
  const float high = fov.fovBonus();
  fov.TriggerFOVBoost();  // back to the bottom of the rise
  EXPECT_LT(fov.fovBonus(), high);
  int frames = 0;
  // The limit of 200 frames makes a pulse that never ends fail the check below instead of hanging
  // the test.
  while (fov.fovBonus() > 0 && frames < 200) {
    Frame();
    ++frames;
  }
  // 0.2 s of rise and 0.5 s of fall in whole frames, the first step of each at once.
  EXPECT_NEAR(frames * kFrame, 0.7f, 1.5f * kFrame);
  Frame();  // the view is written before the routines of a frame
  EXPECT_NEAR(cam->fieldOfView, 60, 1e-4f);
}

TEST_F(CameraFovTest, ShakeMultiplierIsAddedToTheBaseAndEasedToward) {
  CameraFOVBySpeed& fov = Rig();
  // The multiplier is held to the range 0 to 1 before the base of 0.1 is added, so 2 gives 1.1 and
  // -1 gives 0.1.
  fov.changeShakeByMultiplier(2);  // as 1
  EXPECT_FLOAT_EQ(fov.targetShake(), 1.1f);
  Seconds(1.0f);
  EXPECT_GT(fov.currentShake(), 0.6f);
  Seconds(8.0f);
  EXPECT_FLOAT_EQ(fov.currentShake(), 1.1f);
  fov.changeShakeByMultiplier(-1);  // as 0
  EXPECT_FLOAT_EQ(fov.targetShake(), 0.1f);
}

TEST_F(CameraFovTest, BandsWhoseEndsMeetGiveNoNaN) {
  CameraFOVBySpeed& fov = Rig();
  // With both bands of zero width, dividing by the width would be 0 / 0. Speed 30 must count as
  // the full first band instead: 10 of widening and a shake factor of 1.
  fov.range1MinSpeed = fov.range1MaxSpeed = 30;
  fov.range2MinSpeed = fov.range2MaxSpeed = 30;
  fov.SetSpeed(30);
  Frame();
  EXPECT_FALSE(std::isnan(cam->fieldOfView));
  EXPECT_FLOAT_EQ(fov.BandFovAdd(30), 10);
  EXPECT_EQ(fov.ShakeFactor(30), 1);
  EXPECT_FALSE(std::isnan(cam->transform().localPosition().x));
}

TEST_F(CameraFovTest, WithoutAMainCameraNothingHappens) {
  CameraFOVBySpeed& fov = Add<CameraFOVBySpeed>("Camera Effects");
  fov.SetSpeed(40);
  Frames(3);
  EXPECT_EQ(fov.camera(), nullptr);
}

TEST_F(PresentationTest, BackwalkLogsEveryCallAndEasesBackWhereItStarted) {
  ZivoCameraAutoBackwalk& back = Add<ZivoCameraAutoBackwalk>("Camera Holder", Vec3(0, 3, -6));
  Frame();
  back.StartBackwalk();
  back.StartBackwalk();
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).size(), 2u);
  // Two starts still aim 5 units behind the starting place, -6 - 5 = -11, and do not add up to
  // -16.
  ExpectVec(back.targetLocalPos, Vec3(0, 3, -11));
  Frame();
  // The first frame covers 5 x 1/60 of the 5 units, about 0.417, which puts z near -6.417.
  EXPECT_NEAR(back.transform().localPosition().z, -6 - 5 * (5 * kFrame), 1e-4f);
  Seconds(3.0f);
  ExpectVec(back.transform().localPosition(), Vec3(0, 3, -11), 1e-3f);
  back.StopBackwalk();
  Seconds(3.0f);
  ExpectVec(back.transform().localPosition(), Vec3(0, 3, -6), 1e-3f);
}

class PipelineBlurTest : public PresentationTest {
 protected:
  MotionBlurSpeedController& Controller(bool withOverride = true) {
    engine::VolumeProfile& profile = engine::VolumeProfile::Create(world(), "Race Post");
    if (withOverride) blur = &profile.Add<engine::MotionBlur>(world());
    // Switched off here so that the test can see the controller turn it on.
    if (blur) blur->active = false;
    auto& volume = AddConfigured<engine::Volume>("Global Volume", [&](engine::Volume& v) { v.profile = &profile; });
    // Without gravity the body keeps the velocity a test sets, and no falling speed mixes into the
    // blur.
    body = &AddConfigured<engine::Rigidbody>("Racer", [](engine::Rigidbody& b) { b.setUseGravity(false); });
    return AddConfigured<MotionBlurSpeedController>("Blur", [&](MotionBlurSpeedController& c) {
      c.targetRb = body;
      c.volume = &volume;
    });
  }
  engine::MotionBlur* blur = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(PipelineBlurTest, BlurFollowsTheBodysSpeedUpToFull) {
  Controller();
  Frame();
  EXPECT_TRUE(blur->active);
  body->setVelocity(Vec3(3, 0, 4));  // 5 units a second
  Frame();
  // The velocity (3, 0, 4) has length 5 and gives half blur, so 10 is full; at 20 the intensity
  // stays at 1.
  EXPECT_NEAR(blur->intensity(), 0.5f, 1e-4f);
  body->setVelocity(Vec3(0, 0, 20));
  Frame();
  EXPECT_FLOAT_EQ(blur->intensity(), 1);
}

TEST_F(PipelineBlurTest, WithoutAnOverrideInTheProfileItDoesNothing) {
  MotionBlurSpeedController& c = Controller(false);
  // The body moves, so only the absent override keeps the controller from showing blur.
  body->setVelocity(Vec3(0, 0, 5));
  Frames(2);
  EXPECT_EQ(c.blurOverride(), nullptr);
}

}  // namespace
}  // namespace presentation_test
