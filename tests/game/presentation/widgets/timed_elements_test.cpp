// The countdown, the toast and the spinner, all on game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/widgets/cooldown_controller.h"
#include "game/presentation/widgets/loading_spinner.h"
#include "game/presentation/widgets/message_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;

// Steps the world's clock and checks what three timed widgets show at chosen moments. The
// countdown is started by a call or at its first frame, reports a falling fraction while it runs
// and then ends, is reset or is switched off; the fixture's listeners record those events for the
// tests to count. The toast and the spinner are read directly after a stretch of time. Setting the
// time scale to zero holds each of them where it is.
class CountdownTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject& button = Make("Nitro");
    overlay = &Make("Cooldown", &button);
    overlay->SetActive(false);
    fill = Make("Fill", &button).AddComponent<engine::Image>();
    counter = Make("Seconds", &button).AddComponent<engine::Text>();
    countdown = button.AddComponent<cooldown_controller>();
    countdown->targetObject = overlay;
    countdown->cooldown = fill;
    countdown->txt_time_count = counter;
    countdown->onStart.AddListener([this] { ++starts; });
    countdown->onProcess.AddListener([this](float f) { fractions.push_back(f); });
    countdown->onDone.AddListener([this] { ++dones; });
    // Lets the controller's first frame pass, so a test starts from an idle countdown.
    Frames(1);
  }
  // Frames until the countdown ends (or the limit), noting each counter text as it changes.
  std::vector<std::string> RunToEnd(int limit = 400) {
    // The text on entry is the first element, so a run of 4 seconds yields five texts, from "4" to
    // "0".
    std::vector<std::string> texts{counter->text()};
    // The limit keeps a countdown that never ends from hanging the test; a full run takes about
    // 240 frames, well under 400.
    for (int i = 0; i < limit && countdown->running(); ++i) {
      Frames(1);
      if (counter->text() != texts.back()) texts.push_back(counter->text());
    }
    return texts;
  }

  SceneObject* overlay = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* counter = nullptr;
  cooldown_controller* countdown = nullptr;
  int starts = 0;
  int dones = 0;
  std::vector<float> fractions;
};

TEST_F(CountdownTest, AFourSecondCountdownCountsDownAndEndsOnce) {
  countdown->Active();
  countdown->Active();  // ignored while it runs
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(counter->text(), "4");
  // So the fraction list is never empty when the run below begins.
  EXPECT_EQ(fractions.size(), 1u);  // the first step ran inside the call

  EXPECT_EQ(RunToEnd(), (std::vector<std::string>{"4", "3", "2", "1", "0"}));
  EXPECT_EQ(dones, 1);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  // Four seconds at 60 frames a second, give or take the frames at either end.
  EXPECT_NEAR(static_cast<double>(fractions.size()), 240, 2);
  for (size_t i = 1; i < fractions.size(); ++i) EXPECT_LT(fractions[i], fractions[i - 1]);
  EXPECT_LE(fractions.back(), 0.0f);
  // The reported fraction is not clamped, unlike the fill amount. One frame is 1/60 of a second
  // out of 4, about 0.004, so the overshoot stays within 0.01.
  EXPECT_GT(fractions.back(), -0.01f);  // the last frame may overshoot a little
}

TEST_F(CountdownTest, AResetReturnsToIdleWithoutEnding) {
  countdown->Active();
  world().Run(1.5f);
  countdown->ResetCooldown();
  EXPECT_FALSE(countdown->running());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  EXPECT_EQ(counter->text(), "4");
  EXPECT_FALSE(overlay->activeSelf());
  // Longer than a whole countdown, so a leftover of the cancelled run would have ended by now.
  world().Run(5);
  EXPECT_EQ(dones, 0);

  countdown->Active();
  EXPECT_EQ(starts, 2);
  RunToEnd();
  EXPECT_EQ(dones, 1);
}

// Switched off mid-run (the nitro button hidden), it returns to idle and starts again when asked.
TEST_F(CountdownTest, SwitchedOffMidRunItReturnsToIdle) {
  countdown->Active();
  world().Run(1);
  countdown->sceneObject().SetActive(false);
  EXPECT_FALSE(countdown->running());
  // Reads the overlay's own switch: the controller turned it off itself, it is not just hidden
  // along with its parent.
  EXPECT_FALSE(overlay->activeSelf());
  countdown->sceneObject().SetActive(true);
  // Switching the object back on does not resume the run.
  world().Run(5);
  EXPECT_EQ(dones, 0);

  countdown->Active();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(counter->text(), "4");
  RunToEnd();
  EXPECT_EQ(dones, 1);
}

TEST_F(CountdownTest, AtTimeScaleZeroItStandsStill) {
  countdown->Active();
  world().time().timeScale = 0;
  // Frames still pass, but they carry no game time.
  world().Run(10);
  EXPECT_TRUE(countdown->running());
  EXPECT_EQ(counter->text(), "4");
  EXPECT_EQ(dones, 0);
}

TEST_F(CountdownTest, ItCanStartAtItsFirstFrame) {
  SceneObject& o = Make("Auto");
  // Off while the fields are set, so the first frame sees them. No overlay, fill or text is
  // assigned, and the countdown runs without them.
  o.SetActive(false);
  auto* c = o.AddComponent<cooldown_controller>();
  c->activeOnStart = true;
  c->cooldown_time = 1;
  o.SetActive(true);
  Frames(1);
  EXPECT_TRUE(c->running());
  // A little over the one second, to leave room for the frame in which it ends.
  world().Run(1.1f);
  EXPECT_FALSE(c->running());
}

// The text's alpha stands for the whole toast; the background follows it, scaled by its own
// maximum.
class ToastTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject& o = Make("Toast");
    background = Make("Background", &o).AddComponent<engine::Image>();
    background->setColor(engine::Color(0.1f, 0.2f, 0.3f, 1));
    text = Make("Message", &o).AddComponent<engine::Text>();
    toast = o.AddComponent<MessageController>();
    toast->background = background;
    toast->txt = text;
    toast->backgroundMaxAlpha = 0.8f;
    Frames(1);
  }
  float Alpha() const { return text->color().a; }

  engine::Image* background = nullptr;
  engine::Text* text = nullptr;
  MessageController* toast = nullptr;
};

TEST_F(ToastTest, ItFadesInStaysAndFadesOut) {
  EXPECT_FLOAT_EQ(Alpha(), 0);  // hidden from its first frame
  toast->show("Nitro ready!");
  EXPECT_EQ(text->text(), "Nitro ready!");
  struct Check {
    float after;  // seconds since the previous check
    float alpha, tolerance;
  };
  // Counted from the start, the checks fall at 0.15, 0.35, 2.25, 2.75 and 3.35 seconds: half in,
  // full, still full, half out, gone. The wide tolerance is for the two moments when the alpha is
  // moving.
  for (const Check c : {Check{0.15f, 0.5f, 0.06f}, Check{0.2f, 1, 0}, Check{1.9f, 1, 0}, Check{0.5f, 0.5f, 0.06f},
                        Check{0.6f, 0, 0}}) {
    world().Run(c.after);
    EXPECT_NEAR(Alpha(), c.alpha, c.tolerance + 1e-6) << "at +" << c.after;
    // At full strength the background reaches 0.8, halfway 0.4.
    EXPECT_NEAR(background->color().a, 0.8f * c.alpha, c.tolerance + 1e-6);
  }
  EXPECT_FALSE(toast->isShowing());
  EXPECT_FLOAT_EQ(background->color().r, 0.1f);  // only the alpha changes
}

TEST_F(ToastTest, ANewMessageDuringTheFadeOutStartsOverAtOnce) {
  toast->show("first");
  world().Run(2.6f);  // fading out
  // Makes sure enough of the first message is still visible for the drop below to mean something.
  ASSERT_GT(Alpha(), 0.2f);
  toast->show("second");
  EXPECT_EQ(text->text(), "second");
  // The new fade starts from nothing, not from the alpha the old message had left.
  EXPECT_LT(Alpha(), 0.1f);
  world().Run(0.4f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(ToastTest, DisablingHidesAtOnceAndTimeScaleZeroHoldsIt) {
  toast->show();
  world().Run(0.1f);
  world().time().timeScale = 0;
  float held = Alpha();
  world().Run(2);
  EXPECT_FLOAT_EQ(Alpha(), held);
  // Hiding needs no game time: it works although the clock is stopped.
  toast->setEnabled(false);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(toast->isShowing());
}

TEST_F(ToastTest, TheSpinnerTurnsClockwiseOnGameTime) {
  auto* spinner = Make("Spinner").AddComponent<LoadingSpinner>();
  world().Run(0.1f, 0.05f);
  // A clockwise turn lowers the angle, and 27 degrees below zero reads back as 333.
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 360 - 27, 1e-3);
  world().time().timeScale = 0;
  world().Run(1, 0.05f);
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 360 - 27, 1e-3);
}

}  // namespace
}  // namespace skate::testing
