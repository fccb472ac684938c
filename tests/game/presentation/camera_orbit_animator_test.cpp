// Finish orbit: the whole move's real time with slow motion, the time scale and physics step during
// and after it, the framing styles, the start radius, refused and stopped orbits, and the blend
// from a standstill.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/time.h"
#include "game/presentation/camera/camera_orbit_animator.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using engine::Time;
using skate::CameraOrbitAnimator;

class OrbitTest : public PresentationTest {
 protected:
  // A target at the origin facing +z and the camera 6 units behind it; the orbit starts at the
  // first frame with a fixed style.
  template <class F>
  CameraOrbitAnimator& Orbit(F configure) {
    target = &Make("Winner").transform();
    return AddConfigured<CameraOrbitAnimator>("Finish Camera", [&](CameraOrbitAnimator& o) {
      o.transform().setPosition(Vec3(0, 0, -6));
      o.target = target;
      o.randomStyleEachTime = false;
      configure(o);
    });
  }
  CameraOrbitAnimator& Orbit() {
    return Orbit([](CameraOrbitAnimator&) {});
  }
  // Frames until the end announcement (at most `limit`); the frame count.
  int RunToEnd(RaiseCounter& ends, int limit = 2000) {
    int frames = 0;
    for (; ends.count == 0 && frames < limit; ++frames) Frame();
    return frames;
  }
  // The style's start direction (unit length) seen from where the blend-in put the camera.
  Vec3 StartDirection(const CameraOrbitAnimator& o, float radius, float height) {
    return (o.transform().position() - Vec3(0, height, 0)) / radius;
  }

  engine::Transform* target = nullptr;
};

TEST_F(OrbitTest, TheWholeMoveTakesAboutTwelvePointThreeSecondsOfRealTime) {
  CameraOrbitAnimator& o = Orbit();
  RaiseCounter ends(o.onCameraOrbitEnd);
  float scaleAtEnd = 0, stepAtEnd = 0;
  o.onCameraOrbitEnd += [&] {
    scaleAtEnd = Time::timeScale();
    stepAtEnd = Time::fixedDeltaTime();
  };
  Frame();  // the first frame starts it
  ASSERT_TRUE(o.IsOrbiting());
  Seconds(3.0f);  // well into the orbit
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.006f, 1e-6f);  // as many physics steps per real second as before

  const int frames = 180 + RunToEnd(ends);
  EXPECT_NEAR(frames * kFrame, 12.3f, 0.1f);
  EXPECT_EQ(ends.count, 1);
  EXPECT_FALSE(o.IsOrbiting());
  EXPECT_EQ(scaleAtEnd, 1.0f);  // exactly as saved, before the announcement
  EXPECT_EQ(stepAtEnd, 0.02f);
  // Back at the target's side, 10 units out at the end.
  const Vec3 aimFrom = o.LastDesiredPosition() - Vec3(0, 1, 0);
  EXPECT_NEAR(engine::math::Magnitude(aimFrom), 10, 1e-3f);
}

TEST_F(OrbitTest, WithStartRadiusTheOrbitStartsWhereTheCameraIsTurnedByTheStyle) {
  // Style 1: 15 degrees of yaw about the axis, then 25 of pitch away from it.
  CameraOrbitAnimator& o = Orbit([](CameraOrbitAnimator& c) {
    c.cinematicStyle = 1;
    c.startRadius = 4;
    c.enableSlowMotion = false;
  });
  Frames(30);  // the blend-in's 0.5 s of real time; the orbit takes over in the next frame
  const Vec3 s = StartDirection(o, 6, 1.5f);
  EXPECT_NEAR(s.y, -0.4226f, 1e-3f);
  ExpectVec(s, Vec3(-0.2588f * 0.9063f, -0.4226f, -0.9659f * 0.9063f), 1e-3f);
}

TEST_F(OrbitTest, WithoutStartRadiusTheOrbitStartsJustBehindTheTargetAtTheStylesHeight) {
  CameraOrbitAnimator& o = Orbit([](CameraOrbitAnimator& c) { c.enableSlowMotion = false; });
  Frames(30);
  ExpectVec(o.transform().position(), Vec3(0, 1 - 0.01f * std::sin(10 * engine::math::kDeg2Rad),
                                           -0.01f * std::cos(10 * engine::math::kDeg2Rad)),
            1e-5f);
}

TEST_F(OrbitTest, StyleFiveEndsBelowTheTargetAlongTheAxis) {
  CameraOrbitAnimator& o = Orbit([](CameraOrbitAnimator& c) {
    c.cinematicStyle = 5;
    c.enableSlowMotion = false;
  });
  RaiseCounter ends(o.onCameraOrbitEnd);
  RunToEnd(ends);
  ASSERT_EQ(ends.count, 1);
  EXPECT_NEAR(o.LastDesiredPosition().y, 10 * -0.8192f + 3, 1e-3f);  // -5.19
}

TEST_F(PresentationTest, StylesOutsideTheTableFrameLikeStyleZero) {
  for (int style : {12, -1, 10, 0}) {
    const CameraOrbitAnimator::CinematicOffsets s = CameraOrbitAnimator::GetCinematicOffsets(style);
    EXPECT_EQ(s.pitch, 10) << style;
    EXPECT_EQ(s.yaw, 0) << style;
    EXPECT_EQ(s.height, 1) << style;
  }
  EXPECT_EQ(CameraOrbitAnimator::GetCinematicOffsets(9).yaw, 45);
  EXPECT_EQ(CameraOrbitAnimator::GetCinematicOffsets(6).height, -0.2f);
}

TEST_F(OrbitTest, ASecondStartDuringAnOrbitIsIgnoredAndOneAfterTheEndStartsAnew) {
  CameraOrbitAnimator& o = Orbit([](CameraOrbitAnimator& c) {
    c.enableSlowMotion = false;
    c.randomStyleEachTime = true;
  });
  RaiseCounter ends(o.onCameraOrbitEnd);
  Frame();
  const int style = o.cinematicStyle;
  for (int i = 0; i < 20; ++i) o.StartOrbit();
  EXPECT_EQ(o.cinematicStyle, style);  // no new draw while it runs
  RunToEnd(ends);
  ASSERT_EQ(ends.count, 1);
  o.StartOrbit();
  EXPECT_TRUE(o.IsOrbiting());
}

TEST_F(PresentationTest, WithoutATargetTheOrbitIsRefusedWithAnError) {
  CameraOrbitAnimator& o = Add<CameraOrbitAnimator>("Finish Camera");
  Frame();  // the automatic start at the first frame
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Target không được gán!"));
  EXPECT_FALSE(o.IsOrbiting());
}

TEST_F(OrbitTest, WithSlowMotionOffTheTimeScaleIsNeverTouched) {
  Time::setTimeScale(0.7f);
  CameraOrbitAnimator& o = Orbit([](CameraOrbitAnimator& c) { c.enableSlowMotion = false; });
  RaiseCounter ends(o.onCameraOrbitEnd);
  for (int i = 0; i < 2000 && ends.count == 0; ++i) {
    Frame();
    ASSERT_EQ(Time::timeScale(), 0.7f);
    ASSERT_EQ(Time::fixedDeltaTime(), 0.02f);
  }
  EXPECT_EQ(ends.count, 1);
}

TEST_F(OrbitTest, StopOrbitDuringTheSlowDownRestoresNormalTimeAndItStays) {
  CameraOrbitAnimator& o = Orbit();
  RaiseCounter ends(o.onCameraOrbitEnd);
  Frame();
  Seconds(0.75f);  // half-way into the blend toward slow motion
  ASSERT_LT(Time::timeScale(), 1.0f);
  ASSERT_GT(Time::timeScale(), 0.3f);
  o.StopOrbit();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Seconds(1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);  // the blend was ended too
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(o.IsOrbiting());
  EXPECT_EQ(ends.count, 0);
}

TEST_F(OrbitTest, SlowingDownFromAStandstillScalesThePhysicsStepAsFromNormalSpeed) {
  Time::setTimeScale(0);
  CameraOrbitAnimator& o = Orbit();
  Frame();
  ASSERT_TRUE(o.IsOrbiting());
  float longest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    longest = std::max(longest, Time::fixedDeltaTime());
  }
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6f);
  EXPECT_LE(longest, 0.02f);
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.006f, 1e-6f);
}

TEST_F(PresentationTest, StopOrbitBeforeAnyOrbitRestoresNothing) {
  CameraOrbitAnimator& o = AddConfigured<CameraOrbitAnimator>("Finish Camera", [](CameraOrbitAnimator& c) {
    c.playOnStart = false;
  });
  Time::setTimeScale(0.5f);
  o.StopOrbit();
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
}  // namespace presentation_test
