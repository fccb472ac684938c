// The loading screen: start-up activation, the two lock layers, the hide countdown on real time, and
// the progress bar and its text. Timelines run at 60 frames per second; checks sit well clear of the
// frame on which a change is due.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/loading/loading_screen_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// Timelines advance by this fixed step, so a change can show up to a frame after the moment it is
// due.
constexpr float kFrame = 1.0f / 60.0f;

// The object pointers belong to the current world and are valid only until the next Build, which
// replaces the world and sets them all again. This lets one test run many independent scenarios.
class LoadingScreenTest : public WorldTest {
 public:  // the timeline steps reach in
  // A fresh world with the screen, `objects` objects to switch on at start-up and three lock owners.
  LoadingScreenController& Build(int objects, bool smooth = true) {
    // Drops the old world before the new one is made, so two never exist together. Assigning the
    // new one directly would construct it first.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    listed.clear();
    for (int i = 0; i < objects; ++i) listed.push_back(&Make("Part " + std::to_string(i)));
    a = &Make("A");
    b = &Make("B");
    s = &Make("S");
    SceneObject& root = Make("LoadingScreen");
    // The root stays inactive while the controller is wired and its listeners are attached.
    // Activating it last lets start-up see the complete setup and lets the counters catch its
    // first events.
    root.SetActive(false);
    screen = &Make("Screen", &root);
    // Starting hidden means that a visible screen in a check was switched on by the controller.
    screen->SetActive(false);
    bar = Make("Bar", &root).AddComponent<engine::Slider>();
    label = Make("Percent", &root).AddComponent<engine::Text>();
    controller = root.AddComponent<LoadingScreenController>();
    controller->targetObject = screen;
    for (SceneObject* o : listed) controller->objectsToActivate.emplace_back(o);
    controller->progressBar = bar;
    controller->progressText = label;
    // With smoothing off the bar and text take the requested value at once, which tests of exact
    // values need.
    controller->smoothProgress = smooth;
    primaryCompleted = allCompleted = 0;
    // Negative means that the activation has not completed yet.
    activationCompletedAt = -1;
    controller->OnPrimaryLoadCompleted += [this] { ++primaryCompleted; };
    controller->OnAllLoadCompleted += [this] { ++allCompleted; };
    controller->OnActivationCompleted += [this] { activationCompletedAt = Now(); };
    root.SetActive(true);
    return *controller;
  }
  // Real time goes on at a time scale of 0, and it starts afresh with each world that Build makes.
  float Now() { return static_cast<float>(world().time().realtimeSinceStartup); }

  std::vector<SceneObject*> listed;
  SceneObject *a = nullptr, *b = nullptr, *s = nullptr, *screen = nullptr;
  engine::Slider* bar = nullptr;
  engine::Text* label = nullptr;
  LoadingScreenController* controller = nullptr;
  int primaryCompleted = 0;
  int allCompleted = 0;
  float activationCompletedAt = -1;
};

// An action runs before the first frame that begins at or after its time. Actions with equal times
// run in list order within the same gap between frames.
struct Step {
  float at;  // seconds of real time; run between frames
  std::function<void(LoadingScreenTest&)> act;
};
// The expected visibility is compared after the first frame that reaches this time.
struct Check {
  float at;
  bool visible;
};
// Steps and checks must each be in ascending order of time, because the runner walks them with one
// advancing index. At least one check is needed, since the last one sets the end. The two counts
// are the completion events expected over the whole row.
struct Timeline {
  const char* name;
  int objects = 3;
  float timeScale = 1;
  std::vector<Step> steps;
  std::vector<Check> checks;
  int primaryCompleted = 0;
  int allCompleted = 0;
};

TEST_F(LoadingScreenTest, Timelines) {
  // The helpers take a pointer to a member, not an object, because the table is built before the
  // lock owners exist and Build replaces them for each row. The member is read only when the step
  // runs.
  auto lock = [](SceneObject* LoadingScreenTest::*who) {
    return [who](LoadingScreenTest& t) { t.controller->Lock(t.*who); };
  };
  auto unlock = [](SceneObject* LoadingScreenTest::*who) {
    return [who](LoadingScreenTest& t) { t.controller->Unlock(t.*who); };
  };
  using T = LoadingScreenTest;
  // Checks bracket the due moment. A release at 3 s plus the 1.5 s countdown is due at 4.5 s, so
  // the screen is checked at 4.4 and 4.6. For the unknown unlock, the release at 3.2 s alone would
  // hide the screen at 4.7, so being visible at 4.8 proves that the unlock at 4 s restarted the
  // countdown, now due at 5.5. The destroyed lock expects no completion event: the cleanup drops
  // it without reporting the primary layer as completed.
  const Timeline timelines[] = {
      {"three objects: on at start-up, hidden 1.5 s after the check a frame after the activation",
       3, 1, {}, {{0.1f, true}, {2.1f, true}, {2.4f, false}, {6, false}}},
      {"three objects with the time scale at 0: the same on real time", 3, 0, {}, {{2.1f, true}, {2.4f, false}}},
      {"empty list: hidden 0.5 s + 1.5 s after the first show", 0, 1, {}, {{1.9f, true}, {2.15f, false}}},
      {"lock then unlock after start-up: shown, hidden 1.5 s later",
       3, 1,
       {{3, lock(&T::a)}, {3, unlock(&T::a)}},
       {{2.9f, false}, {3.05f, true}, {4.4f, true}, {4.6f, false}},
       1},
      {"duplicate lock: listed once, one release frees it",
       3, 1,
       {{3, lock(&T::a)}, {3, lock(&T::a)},
        {3.1f, [](T& t) { EXPECT_EQ(t.controller->GetLockedCount(), 1); }}, {3.5f, unlock(&T::a)}},
       {{4.9f, true}, {5.1f, false}},
       1},
      {"unknown unlock: still completes the primary layer and restarts the countdown",
       3, 1,
       {{3, lock(&T::a)}, {3.2f, unlock(&T::a)}, {4, unlock(&T::b)}},
       {{4.8f, true}, {5.4f, true}, {5.6f, false}},
       2},
      {"lock during the countdown: held until its release",
       3, 1,
       {{3, lock(&T::a)}, {3.2f, unlock(&T::a)}, {4, lock(&T::b)}, {6, unlock(&T::b)}},
       {{5, true}, {7.4f, true}, {7.6f, false}},
       2},
      {"secondary lock only, released after the activation: hidden 1.5 s after the release",
       3, 1,
       {{0.1f, [](T& t) { t.controller->LockSecondary(t.s); }}, {3, [](T& t) { t.controller->UnlockSecondary(t.s); }}},
       {{2.9f, true}, {4.4f, true}, {4.6f, false}},
       0, 1},
      {"secondary lock released during the activation: hidden by the check after it",
       3, 1,
       {{0.1f, [](T& t) { t.controller->LockSecondary(t.s); }}, {0.3f, [](T& t) { t.controller->UnlockSecondary(t.s); }}},
       {{2.1f, true}, {2.4f, false}},
       0, 0},
      {"a destroyed lock: dropped by the cleanup loop within a second, then hidden",
       3, 1,
       {{3, lock(&T::a)},
        {3.2f, [](T& t) { t.a->world().Destroy(t.a); }},
        {3.5f, [](T& t) { EXPECT_EQ(t.controller->GetLockedCount(), 1); }}},
       {{3.9f, true}, {5.3f, true}, {5.8f, false}}},
      {"Hide during the minimum show time hides at once", 0, 1,
       {{0.1f, [](T& t) { t.controller->Hide(); }}}, {{0.15f, false}, {3, false}}},
      {"ClearAllLocks with a lock held hides at once",
       0, 1,
       {{0.05f, lock(&T::a)}, {0.1f, [](T& t) { t.controller->ClearAllLocks(); }}},
       {{0.15f, false}, {3, false}}},
  };
  for (const Timeline& tl : timelines) {
    SCOPED_TRACE(tl.name);
    Build(tl.objects);
    // Set after Build, since Build replaces the world and its clock with it.
    world().time().timeScale = tl.timeScale;
    float end = tl.checks.back().at;
    size_t nextStep = 0, nextCheck = 0;
    // The order is due steps, one frame, then due checks, so a step's effect gets at least one
    // frame before it is judged. The row ends with its last check, and a step timed later would
    // not run.
    while (nextCheck < tl.checks.size()) {
      while (nextStep < tl.steps.size() && tl.steps[nextStep].at <= Now()) tl.steps[nextStep++].act(*this);
      world().Step(kFrame);
      while (nextCheck < tl.checks.size() && tl.checks[nextCheck].at <= Now()) {
        EXPECT_EQ(screen->activeSelf(), tl.checks[nextCheck].visible) << "at " << tl.checks[nextCheck].at;
        ++nextCheck;
      }
      ASSERT_LT(Now(), end + 1);
    }
    EXPECT_EQ(primaryCompleted, tl.primaryCompleted);
    EXPECT_EQ(allCompleted, tl.allCompleted);
  }
}

TEST_F(LoadingScreenTest, TheActivationSwitchesOneObjectOnPerFrameAndPause) {
  Build(3, false);
  struct Seen {
    float at;
    int on;
    float progress;
  };
  std::vector<Seen> seen;
  // No count equals -1, so the first frame is always recorded, even if nothing were on.
  int last = -1;
  while (Now() < 1) {
    world().Step(kFrame);
    int on = 0;
    for (SceneObject* o : listed) on += o->activeSelf() ? 1 : 0;
    // Only frames where the count changes are kept. If two objects came on together there would be
    // fewer than three entries, and a first frame with none on would add a fourth.
    if (on != last) seen.push_back({Now(), on, controller->GetProgress()});
    last = on;
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0].at, kFrame, 1e-4);  // the first at the first frame
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].on, i + 1);
    EXPECT_FLOAT_EQ(seen[i].progress, static_cast<float>(i + 1) / 3);
    // One object follows another after a frame and a 0.2 s pause, about 0.217 s. The tolerance of
    // one and a half frames absorbs the rounding of the pause to whole frames.
    if (i > 0) { EXPECT_NEAR(seen[i].at - seen[i - 1].at, kFrame + 0.2f, kFrame * 1.5f); }
  }
  EXPECT_EQ(label->text(), "100%");
  // The pause also follows the last object, so completion comes about 0.217 s after the third is
  // on and not in the same frame.
  EXPECT_NEAR(activationCompletedAt - seen[2].at, kFrame + 0.2f, kFrame * 1.5f);
}

TEST_F(LoadingScreenTest, AnEmptyListCompletesInTheFirstFrame) {
  Build(0);
  world().Step(kFrame);
  EXPECT_FLOAT_EQ(controller->GetProgress(), 1);
  EXPECT_NEAR(activationCompletedAt, kFrame, 1e-4);
  // Completing the activation does not hide the screen by itself: the minimum show time and the
  // countdown still have to pass.
  EXPECT_TRUE(screen->activeSelf());
}

TEST_F(LoadingScreenTest, TheProgressTextRoundsHalvesToEven) {
  Build(0, false);
  struct Case {
    float value;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5
  // up to 38. The last two cases show that values are clamped to 0..1 before they reach the text
  // and the bar.
  for (const Case c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.5f, "50%"}, Case{1.7f, "100%"},
                       Case{-1, "0%"}}) {
    SCOPED_TRACE(c.value);
    controller->SetProgressManual(c.value);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_FLOAT_EQ(bar->value(), std::clamp(c.value, 0.0f, 1.0f));
  }
}

TEST_F(LoadingScreenTest, ASmoothBarEasesAtItsRateOnRealTime) {
  Build(0);
  // The clock is stopped, so any movement of the bar must come from real time.
  world().time().timeScale = 0;
  world().Step(kFrame);  // the first frame asks for 1 and eases once
  // One frame at rate 5 covers 5 / 60, about 0.083 of the way from 0 to 1, which the text rounds
  // to 8%. GetProgress already gives the requested 1 while the displayed value lags behind.
  EXPECT_NEAR(controller->displayedProgress(), 5 * kFrame, 1e-5);
  EXPECT_NEAR(bar->value(), 5 * kFrame, 1e-5);
  EXPECT_EQ(label->text(), "8%");
  EXPECT_FLOAT_EQ(controller->GetProgress(), 1);
}

TEST_F(LoadingScreenTest, WithoutABarTheTextIsNeverWritten) {
  Build(0, false);
  // The label stays wired, so the missing bar alone must keep the text from being written, both by
  // the manual call and by the frame's update.
  controller->progressBar = nullptr;
  label->setText("--");
  controller->SetProgressManual(0.5f);
  world().Step(kFrame);
  EXPECT_EQ(label->text(), "--");
}

TEST_F(LoadingScreenTest, VisibilityChangesAreReportedOnlyWhenTheScreenSwitches) {
  Build(0);
  std::vector<bool> changes;
  controller->OnVisibilityChanged += [&](bool v) { changes.push_back(v); };
  // The listener is attached after Build, so the first true shows that the screen is switched on
  // in this frame. Asking twice more for a visible screen reports nothing, and the two toggles
  // give false and true.
  world().Step(kFrame);
  controller->SetVisible(true);
  controller->Show();
  controller->Toggle();
  controller->Toggle();
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(LoadingScreenTest, MissingObjectsAreWarnedAboutAndChangeNothing) {
  Build(0);
  world().Step(kFrame);
  controller->LockPrimary(nullptr);
  controller->LockSecondary(nullptr);
  controller->UnlockPrimary(nullptr);
  controller->UnlockSecondary(nullptr);
  // A null release is refused before it does anything, unlike the release of an object that was
  // never locked, which does complete the primary layer.
  EXPECT_EQ(primaryCompleted, 0);
  EXPECT_EQ(controller->GetLockedCount(), 0);
  for (const char* text : {"LoadingScreenController: Không thể lock primary null!",
                           "LoadingScreenController: Không thể lock secondary null!",
                           "LoadingScreenController: Không thể unlock primary null!",
                           "LoadingScreenController: Không thể unlock secondary null!"})
    EXPECT_TRUE(log.Has(LogLevel::Warning, text)) << text;

  controller->targetObject = nullptr;
  // Clears the four earlier warnings so that the zero count belongs to Toggle alone.
  log.Clear();
  controller->Toggle();  // silent
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  controller->Show();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "LoadingScreenController: targetObject chưa được gán!"));
}

TEST_F(LoadingScreenTest, ResetLoadStateForgetsTheLocksAndTheFirstShow) {
  Build(0);
  // Long enough for the empty list's screen to hide, about 2 s after it is shown, so the locks
  // below have to bring it back.
  world().Run(3);
  controller->LockSecondary(s);
  controller->Lock(a);
  // Counts both layers, one lock in each.
  EXPECT_EQ(controller->GetAllLockedObjects().size(), 2u);
  controller->ResetLoadState();
  EXPECT_EQ(controller->GetLockedCount(), 0);
  EXPECT_TRUE(screen->activeSelf());  // the visibility stays
  // Neither layer was ever locked now, but the activation has ended: a release lets it go.
  controller->UnlockSecondary(s);
  // Slightly longer than the 1.5 s countdown that the release starts. The completion count stays 0
  // because the reset also forgot that the layers had ever been locked.
  world().Run(1.6f);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(allCompleted, 0);
}

}  // namespace
}  // namespace skate::testing
