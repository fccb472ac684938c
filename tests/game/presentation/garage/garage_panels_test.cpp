// The panels around the garage lists in the authored layer: the board details, the upgrade rows, the
// coin display and the tabs, fed with records as the race data center hands them out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/garage/ui_coin_controller.h"
#include "game/presentation/garage/ui_details_controller.h"
#include "game/presentation/garage/ui_tab_controller.h"
#include "game/presentation/garage/ui_upgrade_controller.h"
#include "game/presentation/widgets/rating_stars.h"
#include "tests/game/presentation/garage/garage_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// Drives the garage panels through the authored layer and reads back what they draw. Build creates
// the layer and subscribes handlers that answer each panel's request from the fixture's records;
// Open then activates the garage and runs a frame, so the panels pull those records. A test that
// wants its own values in the first pull sets them before Open. Later changes go through
// UpdateStats, UpdateCoin or SwitchTab, and the tests check labels, stars, bars, buttons, events
// and the values written back into the records.
constexpr const char* kDetails = "Garage/Details";
constexpr const char* kSpeedRow = "Garage/UpgradeTab/SpeedRow";

class GaragePanelsTest : public GarageTest {
 protected:
  // The layer with its panels answered with the records below, the garage not yet open.
  void Build() {
    // The layer has to exist first, since the lookups below find the panels by their path in it.
    Layer();
    details().onRequestUpdateBoardDetails += [this](engine::Component* c, std::string f) {
      // The handler captures the fixture, not the record, so it answers with whatever board points
      // to when the request comes. A test can swap the record between two openings.
      c->type()->FindField(f)->set(c, engine::Value::FromRecord(board));
    };
    // All three rows are answered with the same track record, so a correction written into it by
    // one row is seen by the others.
    for (const char* row : {"SpeedRow", "AccRow", "HandleRow"})
      Get<ui_upgrade_controller>(std::string("Garage/UpgradeTab/") + row).onRequestUpdateBoardDetails +=
          [this](engine::Component* c, std::string f) {
            c->type()->FindField(f)->set(c, engine::Value::FromRecord(track));
          };
    coins().onRequestUpdateCoin += [this](engine::Component* c, std::string f) {
      c->type()->FindField(f)->set(c, engine::Value(wallet));
    };
  }
  void Open() {
    At("Garage").SetActive(true);
    Frame();
  }
  ui_details_controller& details() { return Get<ui_details_controller>(kDetails); }
  ui_upgrade_controller& speedRow() { return Get<ui_upgrade_controller>(kSpeedRow); }
  ui_coin_controller& coins() { return Get<ui_coin_controller>("Garage/TopBar/Coins"); }
  ui_tab_controller& tabs() { return Get<ui_tab_controller>("Garage/Tabs"); }
  std::string Label(const std::string& path) { return Get<engine::Text>(path).text(); }
  // Counts the star objects drawn, lit or not; the number lit is read from RatingStars::rating.
  int Stars(const std::string& path) { return At(path).childCount(); }

  std::shared_ptr<BoardDetails> board = std::make_shared<BoardDetails>();
  std::shared_ptr<BoardUpgradeStats> track = std::make_shared<BoardUpgradeStats>();
  int wallet = 1250;
};

TEST_F(GaragePanelsTest, TheGainOfTheNextStepIsCutToWhatIsLeft) {
  struct Case {
    int step, current, maximum;
    const char* text;
  };
  // The gain is the smaller of the step and the room left: from 148 to 150 a step of 5 gives +2.
  // No room, a value past the maximum, or a step of zero or less gives an empty text. In the last
  // row the room is 4294967294, more than a 32-bit int holds, so a plain int subtraction would
  // overflow there.
  const Case cases[] = {
      {5, 80, 150, "+5"}, {5, 148, 150, "+2"}, {5, 150, 150, ""}, {0, 80, 150, ""}, {-3, 80, 150, ""},
      {5, 160, 150, ""},  {7, -2147483647, 2147483647, "+7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui_details_controller::GainText(c.step, c.current, c.maximum), c.text)
        << c.step << " " << c.current << " " << c.maximum;
}

TEST_F(GaragePanelsTest, TheDetailsDrawTheBoardAtEveryOpening) {
  board->board_name = "Neon Cruiser";
  board->board_max_rate = 4;
  board->board_rate = 2;
  board->board_cur_speed = 148;
  board->board_max_speed = 150;
  board->board_upgrade_speed_value = 5;
  Build();
  Open();
  EXPECT_EQ(Label(kDetails + std::string("/Name")), "Neon Cruiser");
  EXPECT_EQ(Stars(kDetails + std::string("/Rating")), 4);
  EXPECT_EQ(Get<RatingStars>(kDetails + std::string("/Rating")).rating, 2);
  auto& speed = Get<engine::Slider>(kDetails + std::string("/Speed/Bar"));
  EXPECT_EQ(speed.maxValue(), 150);
  EXPECT_EQ(speed.value(), 148);
  EXPECT_EQ(Label(kDetails + std::string("/Speed/Value")), "148");
  EXPECT_EQ(Label(kDetails + std::string("/Speed/Gain")), "+2");
  // The record above leaves acceleration unset, so 16 and +1 come from the defaults of
  // BoardDetails.
  EXPECT_EQ(Label(kDetails + std::string("/Acceleration/Value")), "16");
  EXPECT_EQ(Label(kDetails + std::string("/Acceleration/Gain")), "+1");

  // Closed and opened again, the panel pulls again.
  At("Garage").SetActive(false);
  board = std::make_shared<BoardDetails>();
  board->board_name = "Thunder Pro";
  Open();
  EXPECT_EQ(Label(kDetails + std::string("/Name")), "Thunder Pro");
  EXPECT_EQ(Stars(kDetails + std::string("/Rating")), 3);
}

TEST_F(GaragePanelsTest, TheDetailsCorrectTheStarsOfTheRecord) {
  struct Case {
    const char* name;
    int maxRate, rate;
    int stars, lit;  // drawn and written back
  };
  // The star count is raised to at least 1, and the rating is then held between 0 and that count:
  // 4 of 3 becomes 3, and -1 becomes 0.
  const Case cases[] = {
      {"no star gets one", 0, 0, 1, 0},
      {"a rating above the stars is cut", 3, 4, 3, 3},
      {"a negative rating lights none", 3, -1, 3, 0},
  };
  Build();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = std::make_shared<BoardDetails>();
    record->board_max_rate = c.maxRate;
    record->board_rate = c.rate;
    details().UpdateStats(record, true);
    // The panel corrects the caller's own record through the shared pointer, so other holders of
    // it see the corrected numbers too.
    EXPECT_EQ(record->board_max_rate, c.stars);
    EXPECT_EQ(record->board_rate, c.lit);
    EXPECT_EQ(Stars(kDetails + std::string("/Rating")), c.stars);
    EXPECT_EQ(Get<RatingStars>(kDetails + std::string("/Rating")).rating, c.lit);
  }
}

TEST_F(GaragePanelsTest, ABoardChangePushSetsUpTheStarsAndBarsBeforeDrawing) {
  Build();
  Open();
  auto record = std::make_shared<BoardDetails>();
  record->board_max_rate = 5;
  record->board_rate = 5;
  record->board_max_handle = 40;
  record->board_cur_handle = 35;
  // The stars stay at the 3 set up on opening, and the handling bar keeps its old maximum, which
  // cuts the value 35 to 30.
  details().UpdateStats(record, false);  // a step bought: the old scales
  EXPECT_EQ(Stars(kDetails + std::string("/Rating")), 3);
  EXPECT_EQ(Get<engine::Slider>(kDetails + std::string("/Handling/Bar")).value(), 30);
  // The maximum must be set before the value; the other way round, 35 would be cut to 30 again.
  details().UpdateStats(record, true);  // a board change: the new scales first
  EXPECT_EQ(Stars(kDetails + std::string("/Rating")), 5);
  EXPECT_EQ(Get<RatingStars>(kDetails + std::string("/Rating")).rating, 5);
  EXPECT_EQ(Get<engine::Slider>(kDetails + std::string("/Handling/Bar")).maxValue(), 40);
  EXPECT_EQ(Get<engine::Slider>(kDetails + std::string("/Handling/Bar")).value(), 35);
}

TEST_F(GaragePanelsTest, AnUpgradeRowShowsItsStepsAndTheBadgeOnceEveryStepIsBought) {
  struct Case {
    int current, max;
    bool pressable, badge;
    int lit;
  };
  // A count past the end is cut, 12 of 10 to 10, and -1 is raised to 0. A track of 0 steps counts
  // as fully bought: the badge shows and the button is off.
  const Case cases[] = {{10, 10, false, true, 10}, {9, 10, true, false, 9}, {12, 10, false, true, 10},
                        {-1, 10, true, false, 0},  {0, 0, false, true, 0}};
  Build();
  track->upgradePrice = 120;
  Open();
  EXPECT_EQ(Label(kSpeedRow + std::string("/UpgradeButton/Price")), "120");
  EXPECT_TRUE(log.Has("datacenter____init10"));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " of " << c.max);
    auto record = std::make_shared<BoardUpgradeStats>();
    record->current = c.current;
    record->max = c.max;
    speedRow().UpdateStats(record, true);
    EXPECT_EQ(record->current, c.lit);  // written back
    EXPECT_EQ(speedRow().btn_upgrade->interactable(), c.pressable);
    EXPECT_EQ(At(kSpeedRow + std::string("/MaxBadge")).activeSelf(), c.badge);
    EXPECT_EQ(Get<RatingStars>(kSpeedRow + std::string("/Steps")).rating, c.lit);
    // Only the track of 0 steps differs from its maximum here: it still draws one star, unlit.
    EXPECT_EQ(Stars(kSpeedRow + std::string("/Steps")), std::max(1, c.max));
  }
}

TEST_F(GaragePanelsTest, AnUpgradeTapIsRaisedOnceHoweverOftenTheRowWasEnabled) {
  Build();
  Open();
  // With the first opening this makes four enables. A listener added at each one and not removed
  // would raise the tap four times.
  for (int i = 0; i < 3; ++i) {
    At("Garage").SetActive(false);
    Open();
  }
  RaiseCounter taps(speedRow().onBtnUpgradeClick);
  speedRow().btn_upgrade->onClick.Invoke();
  EXPECT_EQ(taps.count, 1);
  EXPECT_EQ(speedRow().btn_upgrade->onClick.runtimeCount(), 1u);
}

TEST_F(GaragePanelsTest, TheCoinDisplayPullsAtItsFirstFrameAndShowsEveryPush) {
  Build();
  Open();
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "1250");
  coins().UpdateCoin(1330);
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "1330");
  EXPECT_EQ(coins().coin, 1330);

  // Without its label the display logs a warning on a push instead of drawing.
  coins().txt_coin = nullptr;
  coins().UpdateCoin(5);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Coins chưa gán Lettrix!"));
}

TEST_F(GaragePanelsTest, SwitchingTabsStylesAllThreeAndRaisesTheSelectedOnesEvent) {
  Build();
  Open();
  ui_tab_controller& t = tabs();
  std::vector<std::string> events;
  auto record = [&](int n) {
    // The number is captured by value because it is a parameter of the outer lambda and is gone
    // once that returns.
    return [&events, &t, n] {
      // When tab 1's event comes, tabs 2 and 3 are not yet restyled.
      events.push_back("tab" + std::to_string(n) + (n == 1 && t.tab3_content->activeSelf() ? " (3 still shown)" : ""));
    };
  };
  t.onTab1Selected += record(1);
  t.onTab2Selected += record(2);
  t.onTab3Selected += record(3);
  auto selectedLook = [&](int n) {
    SceneObject& tab = At("Garage/Tabs/Tab" + std::to_string(n));
    return tab.GetComponent<engine::Image>()->sprite() == t.spr_selected_bg.get() &&
           tab.FindChild("Label")->GetComponent<engine::Text>()->color() == t.selected_text_color &&
           tab.FindChild("Icon")->GetComponent<engine::Image>()->sprite() ==
               (n == 1 ? t.spr_icon_tab1_selected : n == 2 ? t.spr_icon_tab2_selected : t.spr_icon_tab3_selected).get();
  };
  auto contents = [&] {
    return std::vector<bool>{t.tab1_content->activeSelf(), t.tab2_content->activeSelf(), t.tab3_content->activeSelf()};
  };

  // Tab 3 comes first so that its content is still showing when tab 1 is selected, which makes the
  // order of event and restyling visible.
  t.SwitchTab(3, false);
  EXPECT_EQ(contents(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(selectedLook(3));
  EXPECT_FALSE(selectedLook(1));
  t.SwitchTab(1, false);
  EXPECT_EQ(events, (std::vector<std::string>{"tab3", "tab1 (3 still shown)"}));
  events.clear();

  t.btn_tab2->onClick.Invoke();
  t.SwitchTab(2, false);  // already current: nothing
  EXPECT_EQ(events, std::vector<std::string>{"tab2"});
  t.SwitchTab(2, true);  // forced: styled and raised again
  EXPECT_EQ(events, (std::vector<std::string>{"tab2", "tab2"}));
  EXPECT_EQ(t.GetCurrentTab(), 2);

  events.clear();
  // Index 0 matches no tab, so all three are hidden and unselected and no event is raised.
  t.SwitchTab(0, true);
  EXPECT_EQ(contents(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(selectedLook(1) || selectedLook(2) || selectedLook(3));
  EXPECT_TRUE(events.empty());
}

TEST_F(GaragePanelsTest, TheCurrentTabsEventComesAgainAFrameAfterEveryOpening) {
  Build();
  Open();
  // Selected before the counter is attached, so this switch's own event is not counted.
  tabs().SwitchTab(3, true);
  RaiseCounter third(tabs().onTab3Selected);
  At("Garage").SetActive(false);
  At("Garage").SetActive(true);
  EXPECT_TRUE(log.Has("UpdateEvent_3"));
  EXPECT_EQ(third.count, 0);
  Frame();
  EXPECT_EQ(third.count, 1);
  // Closed and opened within the frame: one pending raise, not two.
  At("Garage").SetActive(false);
  At("Garage").SetActive(true);
  At("Garage").SetActive(false);
  At("Garage").SetActive(true);
  // Two frames leave time for a second pending raise to show up; the total of 2 is one from the
  // earlier opening and one from this pair.
  Frames(2);
  EXPECT_EQ(third.count, 2);
}

}  // namespace
}  // namespace skate::testing
