// The authored race controls: each template loads cleanly and comes up wired, the haptics object
// outlives the scene, and the nitro button's countdown goes back to idle when the button hides.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/race_controls/trigger_disable_raycast.h"
#include "game/presentation/race_controls/trigger_joystick.h"
#include "game/presentation/race_controls/ui_road_progress_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/presentation/vibrate_controller.h"
#include "game/race/pause_ui_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;

// Tests place an authored template, read the references wired on its components and end with
// ExpectCleanLog, so that a warning or error logged while loading or running fails them even when
// the checked fields look right.
class RaceControlTemplatesTest : public WorldTest {
 protected:
  // The template instantiated under a canvas, as the race screen holds it.
  SceneObject& Place(const std::string& path) {
    auto* source = world().assets().Load<engine::Template>(path);
    // An ASSERT can only leave a void function and this one returns a reference, so a template
    // that does not load ends the test by throwing.
    if (!source) throw std::runtime_error(path + " did not load");
    // The canvas is made on the first call and kept, so the progress bar and the joystick placed
    // in one test share it.
    if (!canvas) {
      canvas = &Make("RaceScreen");
      canvas->AddComponent<engine::Canvas>();
    }
    return world().Instantiate(*source, canvas);
  }
  void ExpectCleanLog() {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << ::testing::PrintToString(log.Texts());
  }
  // The path is relative to the root, as in Panel/PlayButton; a missing object and an object
  // without a Button both throw, so callers may use the result at once.
  static engine::Button& ButtonNamed(SceneObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    engine::Button* b = t ? t->sceneObject().GetComponent<engine::Button>() : nullptr;
    if (!b) throw std::runtime_error("no button " + path);
    return *b;
  }

  SceneObject* canvas = nullptr;
};

TEST_F(RaceControlTemplatesTest, TheSettingsPanelShowsItsRecordOnItsThreeToggles) {
  auto* panel = Place("ui/race/SettingsPanel.json").GetComponent<settings_ui_controller>();
  ASSERT_NE(panel, nullptr);
  // One frame lets the panel start; no record is supplied here, so the three toggles fall back to
  // on.
  Frames(1);
  engine::Toggle* toggles[] = {panel->t_music.get(), panel->t_sound.get(), panel->t_haptic.get()};
  for (engine::Toggle* t : toggles) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isOn());
    EXPECT_NE(t->graphic(), nullptr);
  }
  // Two fields wired to the same toggle would pass the loop above, so distinct objects are asked
  // for as well.
  EXPECT_NE(toggles[0], toggles[1]);
  EXPECT_NE(toggles[1], toggles[2]);
  // The record's values go music, sound, haptic, so only the middle toggle turns off.
  panel->UpdateStats(std::make_shared<settings_ui_controller::Data>(true, false, true), false);
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[1]->graphic()->enabled()) << "the check mark follows the toggle";
  ExpectCleanLog();
}

// Mended: hiding the button mid-countdown returns the countdown to idle, so the next use starts it.
TEST_F(RaceControlTemplatesTest, TheNitroButtonCountsDownAfterAUseAndStartsAfreshAfterHiding) {
  SceneObject& root = Place("ui/race/NitroButton.json");
  auto* nitro = root.GetComponent<nitro_controller>();
  ASSERT_NE(nitro, nullptr);
  Frames(1);
  SceneObject& button = *nitro->visibilityHandler->targetObject;
  EXPECT_FALSE(button.activeSelf()) << "hidden before the data center answers";

  // Three charges at level 2, the lowest level at which the button can be used.
  nitro->UpdateStats(std::make_shared<nitro_controller::Data>(3, 2), false);
  EXPECT_TRUE(button.activeSelf());
  EXPECT_EQ(nitro->txt_count->text(), "3");
  cooldown_controller* countdown = nitro->active.get();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->cooldown_time, 4);
  nitro->Active();
  EXPECT_TRUE(countdown->targetObject->activeSelf());
  EXPECT_EQ(countdown->txt_time_count->text(), "4");
  // 2.5 of the 4 seconds are left, and the label shows them as 3.
  world().Run(1.5f);
  EXPECT_EQ(countdown->txt_time_count->text(), "3");

  // The charges stay at 3, so the level alone hides the button here.
  nitro->UpdateStats(std::make_shared<nitro_controller::Data>(3, 0), false);  // hides the button
  EXPECT_FALSE(countdown->running());
  nitro->UpdateStats(std::make_shared<nitro_controller::Data>(3, 2), false);
  nitro->Active();
  EXPECT_TRUE(countdown->running());
  // The label back at 4 tells a new countdown from an old one that went on.
  EXPECT_EQ(countdown->txt_time_count->text(), "4");
  ExpectCleanLog();
}

TEST_F(RaceControlTemplatesTest, ThePausePanelsButtonsShowAndHideIt) {
  SceneObject& root = Place("ui/race/PausePanel.json");
  auto* pause = root.GetComponent<pause_ui_controller>();
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(pause->handler.get(), nullptr);
  Frames(1);
  SceneObject& panel = *pause->handler->targetObject;
  EXPECT_FALSE(panel.activeSelf());
  // Invoking onClick runs the listeners authored in the template, with no touch involved.
  ButtonNamed(root, "PauseButton").onClick.Invoke();
  EXPECT_TRUE(panel.activeSelf());
  ButtonNamed(root, "Panel/PlayButton").onClick.Invoke();
  EXPECT_FALSE(panel.activeSelf());
  // The panel is opened again first, as the play button left it hidden and the replay button's
  // effect would not show.
  ButtonNamed(root, "PauseButton").onClick.Invoke();
  ButtonNamed(root, "Panel/ReplayButton").onClick.Invoke();
  EXPECT_FALSE(panel.activeSelf());
  ExpectCleanLog();
}

TEST_F(RaceControlTemplatesTest, TheProgressBarTheJoystickAndTheBumpVolumeComeUpWired) {
  auto* bar = Place("ui/race/RoadProgressBar.json").GetComponent<ui_road_progress_controller>();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->_progress.get(), nullptr);
  EXPECT_FLOAT_EQ(bar->_progress->sizeDelta().x, ui_road_progress_controller::kMinWidth);
  bar->setFill(0.5f);
  // Half way between the stub of 70 and the full 700: 70 + 0.5 * 630 = 385.
  EXPECT_FLOAT_EQ(bar->_progress->sizeDelta().x, 385);

  SceneObject& stick = Place("ui/race/Joystick.json");
  auto* relay = stick.GetComponent<TriggerJoystick>();
  ASSERT_NE(relay, nullptr);
  // The relay must point at the joystick on its own object, not merely at some joystick.
  EXPECT_EQ(relay->joystick.get(), stick.GetComponent<engine::Joystick>());
  EXPECT_NE(relay->joystick->handle(), nullptr);
  EXPECT_FLOAT_EQ(relay->moveSpeed, 5);

  // The bump volume stands in the level and not on the race screen, so it is instantiated without
  // the canvas.
  auto* source = world().assets().Load<engine::Template>("templates/level/BumpRaycastVolume.json");
  ASSERT_NE(source, nullptr);
  SceneObject& bump = world().Instantiate(*source);
  ASSERT_NE(bump.GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(bump.GetComponent<engine::BoxCollider>()->isTrigger());
  ASSERT_NE(bump.GetComponent<TriggerDisableRaycast>(), nullptr);
  EXPECT_FLOAT_EQ(bump.GetComponent<TriggerDisableRaycast>()->disableDuration, 0.3f);
  ExpectCleanLog();
}

TEST_F(RaceControlTemplatesTest, TheHapticsObjectIsOnAndOutlivesTheScene) {
  auto* source = world().assets().Load<engine::Template>("haptics/VibrateController.json");
  ASSERT_NE(source, nullptr);
  SceneObject& o = world().Instantiate(*source);
  auto* haptics = o.GetComponent<VibrateController>();
  ASSERT_NE(haptics, nullptr);
  EXPECT_TRUE(haptics->enableVibration);
  // No frame has run yet, so the object must reach the kept scene, and log its start, within
  // Instantiate itself.
  EXPECT_EQ(o.scene(), &world().keptScene());
  EXPECT_TRUE(log.Has("[VibrateController] Initialized. Android version: 0"));  // the offline device
  ExpectCleanLog();
}

}  // namespace
}  // namespace skate::testing
