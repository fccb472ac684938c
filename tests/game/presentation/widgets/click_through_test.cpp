// The one-time overlay over a control: the first tap is reported once, handed on to what lies below
// and remembered in local storage, also across a restart; later taps reach the control directly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/presentation/widgets/click_through_one_time_button.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/game/presentation/presentation_probe.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Vec2;

constexpr const char* kKey = "CLICK_ONCE_MainGame_Hint";
const Vec2 kCentre{500, 500};

// The scene is named MainGame, as the game's is, so that built keys read as in the game.
class ClickThroughTest : public UiTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildScene();
  }
  void BuildScene() {
    world().CreateScene("MainGame");
    engine::Screen::SetResolution(1000, 1000);
    canvas = &Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    probe = Make("Probe").AddComponent<PresentationProbe>();
  }
  // A new run of the game: a fresh world over the same local storage.
  void Restart() {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    BuildScene();
  }

  engine::Button& PlayButton() {
    button = Box("Play", kCentre, {200, 100}).AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return *button;
  }
  // Made after the control, so it is drawn over it and catches the tap first.
  ClickThrough_OneTimeButton& Overlay(bool disableAfterClick = true, const char* listener = "Hit") {
    engine::SceneObject& o = Box("Hint", kCentre, {300, 300});
    o.SetActive(false);
    overlay = o.AddComponent<ClickThrough_OneTimeButton>();
    overlay->disableAfterClick = disableAfterClick;
    if (listener) overlay->OnClickOnce.AddPersistentListener(probe, listener, engine::ListenerMode::Void);
    overlay->OnClickedBefored.AddListener([this] { ++clickedBefore; });
    o.SetActive(true);
    return *overlay;
  }
  bool Catching() const { return overlay->sceneObject().GetComponent<engine::Image>()->raycastTarget(); }

  PresentationProbe* probe = nullptr;
  engine::Button* button = nullptr;
  ClickThrough_OneTimeButton* overlay = nullptr;
  int clicks = 0;
  int clickedBefore = 0;
};

TEST_F(ClickThroughTest, TheFirstTapIsReportedHandedOnAndStoredLaterTapsGoStraightThrough) {
  PlayButton();
  Overlay();
  EXPECT_TRUE(log.Has("[DEBUG] clickID=CLICK_ONCE_MainGame_Hint, clickedBefore=False"));
  EXPECT_TRUE(Catching());
  EXPECT_FALSE(engine::LocalStorage::Has(kKey));

  Tap(kCentre);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine::LocalStorage::GetInt(kKey), 1);
  EXPECT_TRUE(overlay->clicked());
  EXPECT_FALSE(Catching());
  for (const char* line : {"[DEBUG] ============ OnPointerClick triggered! clickedBefore=False ============",
                           "🔥 Step 1: Calling OnClickOnce event... (Listener count: 1)",
                           "✅ OnClickOnce invoked successfully!", "🔥 Step 2: Passing click to object below...",
                           "[PassThrough] Starting pass-through process...", "[PassThrough] Raycast temporarily disabled",
                           // the overlay does not catch its own pass-through ray
                           "[PassThrough] Found 1 raycast results", "[PassThrough] Checking result: Play (depth: 0)",
                           "✅✅✅ FOUND TARGET: Play ✅✅✅", "[PassThrough] Found Button component, calling onClick directly",
                           "🔥 Step 3: Saving clicked state...",
                           "🔥 Step 4: Raycast DISABLED → Button sẽ nhận click trực tiếp từ giờ",
                           "[DEBUG] ============ OnPointerClick DONE ============"})
    EXPECT_TRUE(log.Has(line)) << line;

  Tap(kCentre);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe->hits, 1);
}

// Cases of the first tap: what lies below, the overlay's switches and its listeners.
TEST_F(ClickThroughTest, FirstTapCases) {
  struct Case {
    const char* name;
    bool locked = false;       // the button below is not interactable
    bool decoration = false;   // an image without a click handler between overlay and button
    bool pass = true;          // passClickOnFirstTime
    const char* listener = "Hit";
    int clicks = 1;            // of the button, after the first tap
    int hits = 1;              // of the authored listener
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"a result without a handler is skipped", false, true, true, "Hit", 1, 1,
       {"⚠️ ExecuteEvents returned FALSE for: Glow", "✅✅✅ FOUND TARGET: Play ✅✅✅"}},
      {"a locked button takes no tap", true, false, true, "Hit", 0, 1,
       {"⚠️ ExecuteEvents returned FALSE for: Play",
        "❌❌❌ NO TARGET FOUND! Button dưới không được tìm thấy hoặc không có onClick listener! ❌❌❌"}},
      {"without an authored listener the event is not raised", false, false, true, nullptr, 1, 0,
       {"🔥 Step 1: Calling OnClickOnce event... (Listener count: 0)", "⚠️ OnClickOnce event is EMPTY! No listeners attached!"}},
      {"a throwing listener does not stop the click", false, false, true, "Fail", 1, 1,
       {"✅ OnClickOnce invoked successfully!", "[DEBUG] ============ OnPointerClick DONE ============"}},
      {"pass-through off", false, false, false, "Hit", 0, 1, {"⚠️ Step 2: SKIPPED (passClickOnFirstTime = false)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    engine::LocalStorage::DeleteAll();
    log.Clear();
    clicks = 0;
    PlayButton().setInteractable(!c.locked);
    if (c.decoration) Box("Glow", kCentre, {250, 250});
    Overlay(true, c.listener).passClickOnFirstTime = c.pass;
    int runtimeCalls = 0;
    overlay->OnClickOnce.AddListener([&] { ++runtimeCalls; });

    Tap(kCentre);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(probe->hits, c.hits);
    EXPECT_EQ(runtimeCalls, c.listener ? 1 : 0);  // run-time listeners ride only on an authored one
    EXPECT_EQ(engine::LocalStorage::GetInt(kKey), 1);
    for (const char* line : c.lines) EXPECT_TRUE(log.Has(line)) << line;
  }
}

TEST_F(ClickThroughTest, AfterARestartTheStoredClickLetsTapsThroughFromTheStart) {
  PlayButton();
  Overlay();
  Tap(kCentre);
  ASSERT_EQ(clicks, 1);

  Restart();
  clicks = 0;
  PlayButton();
  Overlay();
  EXPECT_EQ(clickedBefore, 1);
  EXPECT_FALSE(Catching());
  EXPECT_TRUE(log.Has("[DEBUG] Đã click trước đó → Raycast disabled"));
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->hits, 0);
}

TEST_F(ClickThroughTest, WithoutDisableAfterClickLaterTapsStayOnTheOverlay) {
  PlayButton();
  Overlay(false);
  Tap(kCentre);
  EXPECT_TRUE(log.Has("⚠️ Step 4: SKIPPED (disableAfterClick = False, graphic = OK)"));
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Has("[DEBUG] Đã click rồi, bỏ qua"));

  Restart();
  PlayButton();
  Overlay(false);
  EXPECT_EQ(clickedBefore, 0);
  EXPECT_TRUE(Catching());
}

TEST_F(ClickThroughTest, AKeySetInClickIdIsUsedAsItStands) {
  PlayButton();
  engine::SceneObject& o = Box("Hint", kCentre, {300, 300});
  o.SetActive(false);
  auto* custom = o.AddComponent<ClickThrough_OneTimeButton>();
  custom->clickID = "tutorial_play";
  o.SetActive(true);
  Tap(kCentre);
  EXPECT_EQ(engine::LocalStorage::GetInt("tutorial_play"), 1);
  EXPECT_FALSE(engine::LocalStorage::Has(kKey));
}

TEST_F(ClickThroughTest, ClearDataForgetsTheClick) {
  PlayButton();
  Overlay();
  Tap(kCentre);
  overlay->ClearData();
  EXPECT_EQ(engine::LocalStorage::GetInt(kKey, -1), 0);
  EXPECT_TRUE(Catching());
  EXPECT_TRUE(log.Has("[DEBUG] ClearData() — reset về FALSE"));
  Tap(kCentre);
  EXPECT_EQ(probe->hits, 2);
  EXPECT_EQ(clicks, 2);
}

// Storage that cannot be written fails the click at its third step: logged, closed, not stored.
TEST_F(ClickThroughTest, AStorageFailureIsLoggedAndLeavesTheClickUnsaved) {
  PlayButton();
  Overlay();
  std::filesystem::path blocker = dataFolder.path() / "blocker";
  std::ofstream(blocker) << "not a folder";
  engine::DataFolder::Set(blocker / "inner");
  Tap(kCentre);
  engine::DataFolder::Set(dataFolder.path());

  EXPECT_TRUE(log.Contains(LogLevel::Error, "❌ EXCEPTION in OnPointerClick: "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at step 3"));
  EXPECT_TRUE(log.Has("[DEBUG] ============ OnPointerClick DONE ============"));
  EXPECT_FALSE(log.Contains("🔥 Step 4"));
  EXPECT_FALSE(engine::LocalStorage::Has(kKey));
  EXPECT_TRUE(Catching());
}

}  // namespace
}  // namespace skate::testing
