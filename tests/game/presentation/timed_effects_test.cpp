// Slow motion (the highlight's time line with the physics step, restarts, chance, stops, destroy,
// a time scale captured at 0, other writers of the time scale, the test keys), the buzz wobble and
// timed effect objects.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/presentation/effects/fx_controller.h"
#include "game/presentation/effects/slow_motion_controller.h"
#include "game/presentation/effects/zivo_buzz_effect.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using engine::Time;
using skate::FXController;
using skate::SlowMotionController;
using skate::ZIVOBuzzEffect;

// These tests step frames and compare global time values, object positions and reports with the
// time line each effect should follow. Slow motion writes the global time scale and, in
// proportion, the physics step, so much of the checking is about giving both back after an end, a
// stop or a destroy without overwriting another writer's value. The buzz tests compare positions
// with a formula, and the effect tests count reports over the life of an object.
class SlowMotionTest : public PresentationTest {
 protected:
  SlowMotionController& Controller() {
    SlowMotionController& s = Add<SlowMotionController>("Slow Motion");
    Frame();  // the first fade step then has a frame time to go by
    return s;
  }
  // The ratio has to stay at 0.02 through the fades as well, for example 0.006 / 0.3 during the
  // hold.
  void ExpectStepInProportion() { EXPECT_NEAR(Time::fixedDeltaTime() / Time::timeScale(), 0.02f, 1e-6f); }
};

// The time line is 0.2 s down, 2 s held and 0.3 s back, so it ends at 2.5 s; the checks are placed
// a little off the corners at 0.2, 2.2 and 2.5.
TEST_F(SlowMotionTest, DownToAThirdInAFifthOfASecondHeldTwoSecondsAndBackByTwoAndAHalf) {
  SlowMotionController& s = Controller();
  s.SlowMotionHighlight();
  EXPECT_TRUE(s.IsSlowMotion());
  // No frame has run since the call, so the first fade step happens inside it.
  EXPECT_LT(Time::timeScale(), 1.0f);
  Seconds(0.2f);
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6f);
  ExpectStepInProportion();
  Seconds(1.9f);  // 2.1 s: still held
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6f);
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.006f, 1e-6f);
  Seconds(0.25f);  // 2.35 s: on the way back
  EXPECT_GT(Time::timeScale(), 0.3f);
  EXPECT_LT(Time::timeScale(), 1.0f);
  ExpectStepInProportion();
  Seconds(0.2f);  // 2.55 s
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(s.IsSlowMotion());
}

// The second highlight starts at 1.0 s and runs its whole course: the hold lasts until 1.0 + 0.2 +
// 2.0 = 3.2 s and the fade ends at 3.5 s. The checks fall at 3.1 s and 3.6 s.
TEST_F(SlowMotionTest, AHighlightDuringTheHoldGivesAFreshHold) {
  SlowMotionController& s = Controller();
  s.SlowMotionHighlight();
  Seconds(1.0f);
  s.SlowMotionHighlight();  // a fade from 0.3 to 0.3
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6f);
  Seconds(2.1f);  // 3.1 s from the first: the first hold would be over
  EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6f);
  Seconds(0.5f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, ChanceStopsAndNoPhysicsScaling) {
  SlowMotionController& s = Controller();
  s.activationChance = 0;
  EXPECT_FALSE(s.SlowMotionHighlightWithChance());
  EXPECT_FALSE(s.IsSlowMotion());
  s.activationChance = 100;
  EXPECT_TRUE(s.SlowMotionHighlightWithChance());

  Seconds(0.1f);  // fading in
  s.StopSlowMotionImmediately();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(s.IsSlowMotion());

  // Whatever its name says, with this flag off the physics step stays at 0.02 while the time scale
  // alone changes.
  s.adjustAudioPitch = false;
  s.SlowMotionHighlight();
  // The loop has to outlast the highlight, which the time scale of 1 after it confirms.
  for (int i = 0; i < 160; ++i) {
    Frame();
    ASSERT_EQ(Time::fixedDeltaTime(), 0.02f);
  }
  EXPECT_EQ(Time::timeScale(), 1.0f);

  s.SlowMotionHighlight();
  Seconds(1.0f);
  s.StopSlowMotionSmooth();  // the fade-out alone
  // Stopping smoothly skips the rest of the hold, so 0.35 s is enough for the 0.3 s fade.
  Seconds(0.35f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(s.IsSlowMotion());
}

TEST_F(SlowMotionTest, DestroyingTheControllerDuringSlowMotionRestoresNormalSpeed) {
  SlowMotionController& s = Controller();
  s.SlowMotionHighlight();
  Seconds(0.5f);
  world().Destroy(&s.sceneObject());
  Frame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(SlowMotionTest, CapturedAtAStandstillTheStepIsNeverDividedByZero) {
  // Must come before the controller is made, as it captures the time scale it finds as its
  // original one. A step scaled by the ratio to that value would divide by 0.
  Time::setTimeScale(0);
  SlowMotionController& s = Controller();
  EXPECT_EQ(s.OriginalTimeScale(), 0);
  s.SlowMotionHighlight();
  for (int i = 0; i < 200; ++i) {
    Frame();
    ASSERT_TRUE(std::isfinite(Time::fixedDeltaTime()));
    ASSERT_LE(Time::fixedDeltaTime(), 0.02f);
  }
  EXPECT_FALSE(s.IsSlowMotion());
}

TEST_F(SlowMotionTest, ATimeScaleSetMeanwhileByAnotherWriterStays) {
  SlowMotionController& s = Controller();
  s.SlowMotionHighlight();
  Seconds(1.0f);
  Time::setTimeScale(0);  // a pause during the hold
  // The highlight's clock goes on although the time scale is 0, so it ends on time; it must then
  // leave the pause in place instead of restoring 1.
  Seconds(2.0f);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(s.IsSlowMotion());

  Time::setTimeScale(1);
  s.SlowMotionHighlight();
  // Between 2.2 s and 2.5 s, inside the fade-out, where the controller writes the scale frame
  // after frame and must give way to the foreign 0.5.
  Seconds(2.25f);  // fading out
  Time::setTimeScale(0.5f);  // someone else's value just before the end
  Seconds(0.5f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(SlowMotionTest, TestKeysStartAHighlight) {
  SlowMotionController& s = Controller();
  engine::Input::KeyDown(engine::KeyCode::R);
  Frame();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "SlowMotion Random: Activated!"));
  EXPECT_TRUE(s.IsSlowMotion());
  // The key is released and the highlight stopped, so that the slow motion seen below can only
  // come from Space.
  engine::Input::KeyUp(engine::KeyCode::R);
  s.StopSlowMotionImmediately();
  engine::Input::KeyDown(engine::KeyCode::Space);
  Frame();
  EXPECT_TRUE(s.IsSlowMotion());
}

class BuzzTest : public PresentationTest {
 protected:
  ZIVOBuzzEffect& Buzzer() { return Add<ZIVOBuzzEffect>("Coin Icon", Vec3(1, 2, 3)); }
  // Where the wobble puts the object `elapsed` seconds into a shake of `magnitude`.
  static Vec3 At(float elapsed, float magnitude) {
    // Twenty turns a second in the x-y plane around the rest position (1, 2, 3), with z untouched.
    const float a = 2 * engine::math::kPi * 20 * elapsed;
    // The radius shrinks in a straight line to 0 at one second: a magnitude of 0.1 has 0.05 left
    // after half a second.
    const float reach = magnitude * (1 - elapsed);
    return Vec3(1 + std::sin(a) * reach, 2 + std::cos(a) * reach, 3);
  }
};

TEST_F(BuzzTest, TheWobbleShrinksToNothingAndReturnsToRest) {
  ZIVOBuzzEffect& b = Buzzer();
  Frame();
  b.Buzz();
  // Buzz takes its first step within the call, so the object is already one frame into the shake.
  ExpectVec(b.transform().localPosition(), At(kFrame, 0.1f), 1e-5f);
  Frame();
  ExpectVec(b.transform().localPosition(), At(2 * kFrame, 0.1f), 1e-5f);
  Seconds(1.05f);
  // The tolerance is 0: at the end the rest position is restored exactly, not merely approached.
  ExpectVec(b.transform().localPosition(), Vec3(1, 2, 3), 0);
  EXPECT_FALSE(b.IsBuzzing());
}

TEST_F(BuzzTest, AMiniBuzzDuringABuzzGoesOnWithAThirdAndARestartedClock) {
  ZIVOBuzzEffect& b = Buzzer();
  Frame();
  b.Buzz();
  Seconds(0.5f);
  b.MiniBuzz();
  EXPECT_FLOAT_EQ(b.CurrentMagnitude(), 0.1f / 3);
  Frame();
  // Without the restarted clock the radius would still be shrinking from the half second already
  // spent. A request during a shake only changes the running one, so one frame later the elapsed
  // time is one frame and not two.
  ExpectVec(b.transform().localPosition(), At(kFrame, 0.1f / 3), 1e-5f);
  b.SuperMiniBuzz();
  // A quarter of the full magnitude of 0.1.
  EXPECT_FLOAT_EQ(b.CurrentMagnitude(), 0.025f);
}

// Deactivation cuts the shake off before it can end by itself. If the effect still counted as
// buzzing, the next Buzz would only adjust a shake that no longer runs, and the object would not
// move.
TEST_F(BuzzTest, AShakeCutByDeactivationDoesNotSwallowTheNextRequest) {
  ZIVOBuzzEffect& b = Buzzer();
  Frame();
  b.Buzz();
  Seconds(0.2f);
  b.sceneObject().SetActive(false);
  // The cut leaves the object off its place, so it is put back by hand to make the formula's
  // centre valid again.
  b.transform().setLocalPosition(Vec3(1, 2, 3));
  b.sceneObject().SetActive(true);
  b.Buzz();
  EXPECT_TRUE(b.IsBuzzing());
  ExpectVec(b.transform().localPosition(), At(kFrame, 0.1f), 1e-5f);
}

TEST_F(PresentationTest, AnEffectSwitchedOffEarlyReportsNothingAndLivesItsDelayWhenEnabledAgain) {
  FXController& fx = Add<FXController>("Hit Spark");
  Recorder<engine::SceneObject*> depawns(fx.OnDepawn);
  Seconds(0.5f);
  fx.sceneObject().SetActive(false);
  Seconds(1.0f);
  EXPECT_EQ(depawns.count(), 0u);
  fx.sceneObject().SetActive(true);
  // The delay is one second from each enable. Had the 0.5 s lived before the switch-off counted,
  // the report would have come by now, at 0.5 + 0.9 = 1.4 s.
  Seconds(0.9f);
  EXPECT_EQ(depawns.count(), 0u);
  Seconds(0.2f);
  ASSERT_EQ(depawns.count(), 1u);
  EXPECT_EQ(depawns.last(), &fx.sceneObject());
  EXPECT_FALSE(fx.sceneObject().activeSelf());  // autoHide
}

// The handler reactivates the object during the report. Hiding it after the report would undo
// that, and the second life, due to end about a second later, would give no second report.
TEST_F(PresentationTest, AnEffectTakenStraightBackFromItsReportLivesAgain) {
  FXController& fx = Add<FXController>("Hit Spark");
  int reports = 0;
  fx.OnDepawn += [&](engine::SceneObject* o) {
    if (++reports == 1) o->SetActive(true);  // a pool hands it out again at once
  };
  Seconds(1.1f);
  EXPECT_EQ(reports, 1);
  Seconds(1.0f);
  EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace presentation_test
