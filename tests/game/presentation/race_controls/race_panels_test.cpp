// The race screen's two data panels: the settings toggles and the nitro button, pulled when they come
// up and pushed by the data center, each with its own look of the record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "game/presentation/widgets/cooldown_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;
// The start of the line both panels log on a push; the flag follows it as True or False.
constexpr const char* kPushLog = "UpdateStats_______________________UpdateStats______";

class SettingsPanelTest : public WorldTest {
 protected:
  // The panel, inactive until `Open`, with its toggles switched off so that a shown value is seen.
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject& o = Make("SettingsPanel");
    // Inactive while it is wired, so that its first request finds the listener below already
    // attached.
    o.SetActive(false);
    panel = o.AddComponent<settings_ui_controller>();
    // Going through the addresses fills the three members in one loop. The listeners come after
    // the silent switch-off, so changes holds only what happens once the panel is in use.
    for (engine::Toggle** t : {&music, &sound, &haptic}) {
      *t = Make("Toggle", &o).AddComponent<engine::Toggle>();
      (*t)->SetIsOnWithoutNotify(false);
      (*t)->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }
    panel->t_music = music;
    panel->t_sound = sound;
    panel->t_haptic = haptic;
    // Plays the data center: the request names the field, and the answer is written straight into
    // the panel before the raise returns, so the panel can show it at once. Without an answer
    // _data is left alone.
    panel->_OnRequestUpdateData.AddListener([this](engine::Component* who, std::string field) {
      requests.push_back(field);
      if (answer) static_cast<settings_ui_controller*>(who)->_data = answer;  // as the data center's writer does
    });
  }
  // Activation brings the first request and the frame brings the second.
  void Open() {
    panel->sceneObject().SetActive(true);
    Frames(1);
  }
  std::vector<bool> Shown() const { return {music->isOn(), sound->isOn(), haptic->isOn()}; }

  settings_ui_controller* panel = nullptr;
  engine::Toggle* music = nullptr;
  engine::Toggle* sound = nullptr;
  engine::Toggle* haptic = nullptr;
  // Set it before Open; null leaves the requests unanswered.
  std::shared_ptr<settings_ui_controller::Data> answer;
  std::vector<std::string> requests;
  std::vector<bool> changes;
};

TEST_F(SettingsPanelTest, WithoutAnAnswerEveryToggleIsOn) {
  Open();
  EXPECT_EQ(requests, (std::vector<std::string>{"_data", "_data"}));  // enabled, then its first frame
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(changes, (std::vector<bool>{true, true, true}));  // each toggle that changed told its listeners
}

TEST_F(SettingsPanelTest, ShowsThePulledRecordAndLaterPushes) {
  answer = std::make_shared<settings_ui_controller::Data>(false, true, false);
  Open();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(changes, (std::vector<bool>{true}));  // only the sound toggle changed

  // A push replaces the pulled record; its second argument is seen here only in the log line.
  panel->UpdateStats(std::make_shared<settings_ui_controller::Data>(true, false, false), false);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.Has(std::string(kPushLog) + "False"));
  panel->UpdateStats(std::make_shared<settings_ui_controller::Data>(true, false, true), true);
  EXPECT_TRUE(log.Has(std::string(kPushLog) + "True"));
  EXPECT_TRUE(haptic->isOn());
}

// The controller sits on a root that stays active while the button below it is shown and hidden,
// so pushes still reach it when the button is off.
class NitroButtonTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject& root = Make("NitroButton");
    // Off until the references are set; switching it on at the end raises the first request with
    // the listener in place.
    root.SetActive(false);
    button = &Make("Button", &root);
    button->SetActive(false);
    count = &Make("Count", button);
    watchAds = &Make("WatchAds", button);
    lockObj = &Make("Lock", button);
    overlay = &Make("Cooldown", button);
    overlay->SetActive(false);
    // The countdown sits under the button, so hiding the button deactivates the countdown with it.
    countdown = Make("Countdown", button).AddComponent<cooldown_controller>();
    countdown->targetObject = overlay;
    handler = root.AddComponent<ObjectVisibilityHandler>();
    handler->targetObject = button;
    nitro = root.AddComponent<nitro_controller>();
    nitro->count = count;
    nitro->watchAds = watchAds;
    nitro->lockObj = lockObj;
    nitro->visibilityHandler = handler;
    nitro->active = countdown;
    nitro->txt_count = label = Make("Label", count).AddComponent<engine::Text>();
    // Requests are recorded and not answered, so a record comes only from a test's own
    // UpdateStats.
    nitro->requestUpdate.AddListener([this](engine::Component*, std::string field) { requests.push_back(field); });
    root.SetActive(true);
    Frames(1);
  }

  SceneObject *button = nullptr, *count = nullptr, *watchAds = nullptr, *lockObj = nullptr, *overlay = nullptr;
  cooldown_controller* countdown = nullptr;
  ObjectVisibilityHandler* handler = nullptr;
  nitro_controller* nitro = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> requests;
};

TEST_F(NitroButtonTest, BeforeAnyAnswerTheButtonIsHidden) {
  EXPECT_EQ(requests, (std::vector<std::string>{"_data", "_data"}));
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(NitroButtonTest, HiddenOnTheFirstLevelLockedOnTheSecondAndUsableFromTheThird) {
  struct Case {
    int level, charges;
    bool shown, usable;
    const char* text;
  };
  // Levels count from 0: 0 and below hide the button, 1 shows it locked, and from 2 on it is
  // usable, even with 0 charges.
  const Case cases[] = {
      {0, 4, false, false, ""}, {-3, 4, false, false, ""}, {1, 4, true, false, ""},
      {2, 3, true, true, "3"},  {5, 0, true, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Cleared so that an earlier row's number cannot pass for this one's; on the locked row it
    // must stay empty.
    label->setText("");
    nitro->UpdateStats(std::make_shared<nitro_controller::Data>(c.charges, c.level), false);
    EXPECT_TRUE(log.Has(std::string(kPushLog) + "False"));
    EXPECT_EQ(button->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(count->activeSelf(), c.usable);
    EXPECT_EQ(watchAds->activeSelf(), c.usable);
    EXPECT_EQ(lockObj->activeSelf(), !c.usable);
    EXPECT_EQ(label->text(), c.text);
  }
}

TEST_F(NitroButtonTest, AUseStartsTheCountdownWhichTakesNoSecondUseWhileItRuns) {
  nitro->UpdateStats(std::make_shared<nitro_controller::Data>(2, 3), false);
  int starts = 0;
  countdown->onStart.AddListener([&] { ++starts; });
  nitro->Active();
  // Both ways of using the button are tried while the countdown runs, Active once more after 1 s;
  // the single start shows that these later uses were refused.
  nitro->CallActive();
  world().Run(1.0f);
  nitro->Active();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(overlay->activeSelf());
  // 4.2 s have now passed since the first use, enough for the countdown to end and a new use to
  // count.
  world().Run(3.2f);
  EXPECT_FALSE(countdown->running());
  nitro->Active();
  EXPECT_EQ(starts, 2);
}

TEST_F(NitroButtonTest, ARecordOfAnotherKindLeavesTheButtonAsItIs) {
  nitro->UpdateStats(std::make_shared<nitro_controller::Data>(2, 3), false);
  // A null record gives the panel nothing to show: it warns and keeps what it had, here the 2 from
  // before.
  nitro->UpdateStats(nullptr, false);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(label->text(), "2");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[nitro_controller]"));
}

}  // namespace
}  // namespace skate::testing
