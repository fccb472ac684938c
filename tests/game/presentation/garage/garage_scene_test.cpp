// The garage layer beside the race data center and the loading screen: what opening shows, the
// buttons that open it, the back tap in its three cases, the data-change flag, the enable and disable
// events, the two models on the stage, and the garage's taps driving the data center's economy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/presentation/board_recyclable_scroller.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/child_prefab_replacer.h"
#include "game/presentation/garage/bt_shop_controller.h"
#include "game/presentation/garage/bt_upgrade_controller.h"
#include "game/presentation/garage/garage_charactor_controller.h"
#include "game/presentation/garage/garage_skateboard_controller.h"
#include "game/presentation/garage/skateboard_highligh_controller.h"
#include "game/presentation/garage/ui_tab_controller.h"
#include "game/presentation/garage/ui_upgrade_controller.h"
#include "game/presentation/widgets/rating_stars.h"
#include "tests/game/presentation/garage/garage_scene.h"
#include "tests/game/presentation/presentation_probe.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// Shortcuts to the two stage models, the two stage controllers and the visible state of both
// screens. They look things up on each call and keep no pointers, so they stay right after a model
// has been swapped.
class GarageSceneBehaviour : public GarageSceneTest {
 protected:
  // The two replacers sit on the layer's root and are told apart by position alone: 0 holds the
  // board and 1 the character. Swapping them in the authored layer would swap these helpers.
  SceneObject* BoardModel() { return layer->GetComponents<ChildPrefabReplacer>()[0]->TargetChild(); }
  SceneObject* CharactorModel() { return layer->GetComponents<ChildPrefabReplacer>()[1]->TargetChild(); }
  // The result is compared by address with the template a controller holds, which relies on the
  // registry returning the same object for the same path.
  engine::Template* Model(const char* path) { return world().assets().Load<engine::Template>(path); }
  GarageCharactorController& charactorStage() {
    return Get<GarageCharactorController>("Garage/Stage/CharactorSlot");
  }
  GarageSkateboardController& boardStage() { return Get<GarageSkateboardController>("Garage/Stage/BoardSlot"); }
  std::string Label(const std::string& path) { return Get<engine::Text>(path).text(); }
  bool LobbyShown() { return At("Lobby").activeSelf(); }
  bool GarageShown() { return At("Garage").activeSelf(); }
};

TEST_F(GarageSceneBehaviour, OpeningShowsTheDataCentersSelection) {
  Place();
  PastStartUp();
  EXPECT_FALSE(GarageShown());
  OpenGarage();
  EXPECT_FALSE(LobbyShown());
  // The upgrade button opens the garage on tab 1, so the details and upgrade rows can be read
  // without a tab tap.
  EXPECT_EQ(Get<ui_tab_controller>("Garage/Tabs").GetCurrentTab(), 1);
  EXPECT_EQ(Label("Garage/Details/Name"), "Street Classic");
  // The first board's base speed is 80, and one upgrade step would add 2. No upgrade has been
  // bought yet.
  EXPECT_EQ(Label("Garage/Details/Speed/Value"), "80");
  EXPECT_EQ(Label("Garage/Details/Speed/Gain"), "+2");
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "0");
  EXPECT_EQ(Label("Garage/UpgradeTab/SpeedRow/UpgradeButton/Price"), "50");
  EXPECT_EQ(At("Garage/UpgradeTab/SpeedRow/Steps").childCount(), 5);
  EXPECT_EQ(At("Garage/UpgradeTab/HandleRow/Steps").childCount(), 3);

  // Tab 3 holds the board list. The frame is run before its row views are read.
  Get<ui_tab_controller>("Garage/Tabs").btn_tab3->onClick.Invoke();
  Frame();
  auto boards = Rows("Garage/BoardTab/BoardList");
  // An assertion rather than an expectation, since the lines below index into the rows.
  ASSERT_EQ(boards.size(), 3u);
  // Board 0 is both selected and unlocked, so it carries two marks at once, while board 1 is still
  // locked.
  EXPECT_TRUE(boards[0]->FindChild("Checked")->activeSelf());
  EXPECT_TRUE(boards[0]->FindChild("Unlocked")->activeSelf());
  EXPECT_TRUE(boards[1]->FindChild("Locked")->activeSelf());

  Get<ui_tab_controller>("Garage/Tabs").btn_tab2->onClick.Invoke();
  Frame();
  auto charactors = Rows("Garage/CharactorTab/CharactorList");
  ASSERT_EQ(charactors.size(), 4u);
  const char* looks[] = {"Unlocked", "Coin", "Ads", "Lock"};  // Kai, Mia (coins), Leo (ads), Zoe (3 clears)
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(charactors[i]->FindChild(looks[i])->activeSelf()) << looks[i];
  EXPECT_EQ(charactors[1]->Find("Coin/Price")->GetComponent<engine::Text>()->text(), "500");
  EXPECT_EQ(charactors[2]->Find("Ads/Count")->GetComponent<engine::Text>()->text(), "0/3");

  // The stage shows the selected board and character.
  ASSERT_NE(BoardModel(), nullptr);
  EXPECT_TRUE(BoardModel()->activeInHierarchy());
  EXPECT_EQ(BoardModel()->parent(), &At("Garage/Stage/BoardSlot"));
  // Checks the template behind the model, while the lines around it check the instantiated object
  // and its place in the scene.
  EXPECT_EQ(boardStage().board_prefab.get(), Model("models/boards/StreetClassic.json"));
  EXPECT_EQ(charactorStage().charactor_prefab.get(), Model("models/characters/Kai.json"));
  EXPECT_TRUE(CharactorModel()->activeInHierarchy());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

TEST_F(GarageSceneBehaviour, TheButtonsOutsideOpenItOnTheirTabAndClearTheirBadge) {
  Place();
  auto& shop = Get<bt_shop_controller>("Lobby/ShopButton");
  auto& upgrade = Get<bt_upgrade_controller>("Lobby/UpgradeButton");
  // Nothing answers their requests, and only the pull at every enable runs.
  int requests = 0;
  // Subscribed after Place(), so the requests raised while the scene was built are not counted.
  shop.OnRequestUpdateData += [&](engine::Component*, std::string field) {
    EXPECT_EQ(field, "_data");
    ++requests;
  };
  // Set directly on the button's own default data, because with no provider attached that is what
  // the badge is drawn from.
  shop._default->is_new = true;
  upgrade._default->is_new = true;
  PastStartUp();
  // Switching the lobby off and on enables the buttons again. That gives exactly one request and
  // redraws the badge from the flag set above; the seconds run before it add none.
  At("Lobby").SetActive(false);
  At("Lobby").SetActive(true);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(shop.new_indicator->activeSelf());

  shop.btn_shop->onClick.Invoke();
  EXPECT_TRUE(GarageShown());
  EXPECT_FALSE(LobbyShown());
  EXPECT_EQ(Get<ui_tab_controller>("Garage/Tabs").GetCurrentTab(), 2);
  EXPECT_TRUE(At("Garage/CharactorTab").activeSelf());
  EXPECT_FALSE(shop.new_indicator->activeSelf());
  EXPECT_FALSE(shop._default->is_new);
  // Each button clears only its own badge, so opening through the shop leaves the upgrade badge
  // lit.
  EXPECT_TRUE(upgrade.new_indicator->activeSelf());

  // The starting flag is the opposite of the expected one in both rows: the tap goes from true to
  // false and showUpgrade from false to true. A method that left the flag alone would fail either
  // way.
  struct Case {
    const char* name;
    void (bt_upgrade_controller::*open)();
    bool before, nextLevel;
  };
  const Case cases[] = {{"the tap", &bt_upgrade_controller::onButtonClick, true, false},
                        {"on the way to the next level", &bt_upgrade_controller::showUpgrade, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    garage().isNextLevel = c.before;
    Get<ui_tab_controller>("Garage/Tabs").SwitchTab(1, false);  // already current or not: forced anyway
    (upgrade.*c.open)();
    EXPECT_EQ(garage().isNextLevel, c.nextLevel);
    EXPECT_EQ(Get<ui_tab_controller>("Garage/Tabs").GetCurrentTab(), 1);
    EXPECT_TRUE(At("Garage/UpgradeTab").activeSelf());
    EXPECT_FALSE(upgrade.new_indicator->activeSelf());
  }
}

// One way of leaving the garage: the two flags at the moment of the tap and the outcome expected
// from them.
struct BackTapCase {
  const char* name;
  bool nextLevel, changed;
  int level;          // the data center's level afterwards
  bool loadingShown;  // right after the tap
};

class TheBackTap : public GarageSceneBehaviour, public ::testing::WithParamInterface<BackTapCase> {};

TEST_P(TheBackTap, SwitchesTheScreensAndThenAdvancesTheLevelOrCoversTheRace) {
  const BackTapCase& c = GetParam();
  Place();
  PastStartUp();
  // The start-up screen has to be gone first, or the check after the tap could not tell which
  // event had shown it.
  ASSERT_FALSE(LoadingShown());
  OpenGarage();
  // Set after opening, because the upgrade button's tap resets isNextLevel to false.
  garage().isNextLevel = c.nextLevel;
  // Also placed after opening, since a change reported while the garage is closed is ignored.
  if (c.changed) garage().onDataChanged();
  int levels = 0;
  dc->onLevelChanged.AddListener([&](RaceDataCenter::DataPtr, bool) { ++levels; });

  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  EXPECT_TRUE(LobbyShown());
  EXPECT_FALSE(GarageShown());
  // Both flags are used up by the tap, whichever case ran, so the next visit starts clean.
  EXPECT_FALSE(garage().isNextLevel);
  EXPECT_FALSE(garage().isDataChanged);
  EXPECT_EQ(dc->current_lvl, c.level);
  // The level starts at 0 and rises by one per event, so the expected level doubles as the
  // expected number of events: 1 and 1 for NextLevel, 0 and 0 for the others.
  EXPECT_EQ(levels, c.level);
  EXPECT_EQ(LoadingShown(), c.loadingShown);
  // No lock may remain on the loading screen, even in the case where it is being shown.
  EXPECT_EQ(loading->GetLockedCount(), 0);
  // Brackets the time the screen stays up: still there after 1.4 s, gone after 1.6 s.
  if (c.loadingShown) {
    Seconds(1.4f);
    EXPECT_TRUE(LoadingShown());
    Seconds(0.2f);
    EXPECT_FALSE(LoadingShown());
  }
  // Two more seconds catch a loading screen that would turn up late, which matters most in the
  // cases where none was expected.
  Seconds(2);
  EXPECT_FALSE(LoadingShown());
}

// NextLevel has the change flag set as well, which shows that advancing the level takes precedence
// and no loading screen covers it. The names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Garage, TheBackTap,
    ::testing::Values(BackTapCase{"NextLevel", true, true, 1, false}, BackTapCase{"NoChange", false, false, 0, false},
                      BackTapCase{"AfterAnUpgrade", false, true, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageSceneBehaviour, OnlyChangesWhileTheGarageIsOpenAreRemembered) {
  Place();
  PastStartUp();
  garage().onDataChanged();
  EXPECT_FALSE(garage().isDataChanged);
  OpenGarage();
  // Raised on the data center instead of calling the garage, so this also checks the connection
  // made in Place().
  dc->onBoardDataChanged.Invoke();
  EXPECT_TRUE(garage().isDataChanged);
}

TEST_F(GarageSceneBehaviour, TheEnableEventComesAFrameAfterTheGarageIsShownTheDisableEventAtOnce) {
  Place();
  PastStartUp();
  // Both counters are attached after the start-up, so they see only what the taps below cause.
  RaiseCounter enabled(garage().onGarageEnable);
  RaiseCounter disabled(garage().onGarageDisable);
  // Called without OpenGarage(), which would run a frame and hide the delay being tested.
  Get<bt_shop_controller>("Lobby/ShopButton").OnClick();
  EXPECT_EQ(enabled.count, 0);
  Frame();
  EXPECT_EQ(enabled.count, 1);
  // Further frames must not raise the event again for the same opening.
  Frames(3);
  EXPECT_EQ(enabled.count, 1);
  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  EXPECT_EQ(disabled.count, 1);
  // Shown and closed within one frame: the enable event never comes.
  Get<bt_shop_controller>("Lobby/ShopButton").OnClick();
  garage().onBackClick();
  Frames(2);
  EXPECT_EQ(enabled.count, 1);
  EXPECT_EQ(disabled.count, 2);
}

TEST_F(GarageSceneBehaviour, TheBoardModelIsSwappedOnEveryPushAlsoWhileTheGarageIsClosed) {
  Place();
  PastStartUp();
  OpenGarage();
  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  engine::Template* neon = Model("models/boards/NeonCruiser.json");
  engine::Template* thunder = Model("models/boards/ThunderPro.json");

  // The garage has been opened once and closed again, so this push reaches a stage that is hidden.
  dc->onBoardPrefabChanged.Raise(neon, true);
  // Matched by its exact wording, so a changed log message has to be changed here too.
  EXPECT_TRUE(log.Has("aaaaaaaaa"));
  Frame();
  EXPECT_EQ(boardStage().board_prefab.get(), neon);
  // activeSelf reads the model's own switch, which can be on while a hidden parent keeps it from
  // showing. Once the garage opens, activeInHierarchy can be checked instead.
  EXPECT_TRUE(BoardModel()->activeSelf());  // switched on while closed, shown at the opening
  OpenGarage();
  EXPECT_TRUE(BoardModel()->activeInHierarchy());
  EXPECT_EQ(BoardModel()->name(), "BoardModel");

  // Two pushes in one frame: the later model is the one switched on at the next frame.
  dc->onBoardPrefabChanged.Raise(neon, true);
  dc->onBoardPrefabChanged.Raise(thunder, true);
  // The second push has already put its model in place, though switched off. The pointer is kept
  // to prove that the next frame turns on this same object and does not make another.
  SceneObject* shown = BoardModel();
  EXPECT_FALSE(shown->activeSelf());
  Frame();
  EXPECT_EQ(BoardModel(), shown);
  EXPECT_TRUE(shown->activeInHierarchy());
  // A single child means that the models replaced on the way, including the one from the first of
  // the two pushes, are gone from the slot.
  EXPECT_EQ(At("Garage/Stage/BoardSlot").childCount(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

TEST_F(GarageSceneBehaviour, ACharacterPushedWhileTheStageIsHiddenShowsWhenItIsShownAgain) {
  Place();
  PastStartUp();
  OpenGarage();
  // Kept for comparing by address: as long as CharactorModel() returns this pointer, no swap has
  // taken place.
  SceneObject* kai = CharactorModel();
  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  engine::Template* mia = Model("models/characters/Mia.json");

  dc->onCharactorPrefabChanged.Invoke(mia, true);
  EXPECT_TRUE(log.Has("Update Charactor Prefab"));
  Frame();
  EXPECT_EQ(CharactorModel(), kai);  // nothing is swapped while hidden
  // Unlike the board, which is swapped even while hidden, the character controller holds the
  // pushed model until its stage is shown.
  EXPECT_TRUE(charactorStage().hasHeldModel());

  OpenGarage();
  EXPECT_NE(CharactorModel(), kai);
  EXPECT_TRUE(CharactorModel()->activeInHierarchy());
  // The held model is used once. Were it kept, the next opening would swap again and the
  // comparison further down would fail.
  EXPECT_FALSE(charactorStage().hasHeldModel());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));

  // Opened again with nothing held: the model stays.
  SceneObject* shown = CharactorModel();
  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  OpenGarage();
  EXPECT_EQ(CharactorModel(), shown);
  // While shown, a push swaps at once.
  dc->onCharactorPrefabChanged.Invoke(Model("models/characters/Leo.json"), true);
  Frame();
  EXPECT_NE(CharactorModel(), shown);
  EXPECT_TRUE(CharactorModel()->activeInHierarchy());
}

TEST_F(GarageSceneBehaviour, TheBoardHighlightRelaysToTheScene) {
  Place();
  auto& relay = Get<skateboard_highligh_controller>("Garage/Stage/BoardSlot");
  // The probe counts its calls and stands for whatever object the scene connects to the highlight
  // event.
  auto* probe = Make("Probe").AddComponent<PresentationProbe>();
  relay.highlight.AddPersistentListener(probe, "Hit", engine::ListenerMode::Void);
  relay.Highlight();
  EXPECT_EQ(probe->hits, 1);
}

// With the data center's economy: the garage's taps reach it as the scene routes them (each row's
// click through its Trigger adapter, here a subscription on the row view) and its answers redraw the
// garage.
class GarageWithEconomy : public GarageSceneBehaviour {
 protected:
  // Call it after Place(), which creates both the rows and the data center bound here. It is kept
  // apart from Place() so that the other tests run without purchases.
  void RouteUpgradeTaps() {
    const std::pair<const char*, void (RaceDataCenter::*)()> rows[] = {
        {"SpeedRow", &RaceDataCenter::UpgradeSpeed},
        {"AccRow", &RaceDataCenter::UpgradeAcc},
        {"HandleRow", &RaceDataCenter::UpgradeHandle}};
    for (const auto& [row, upgrade] : rows)
      Get<ui_upgrade_controller>(std::string("Garage/UpgradeTab/") + row).onBtnUpgradeClick +=
          engine::Delegate<void()>::Bind(dc, upgrade);
  }
};

TEST_F(GarageWithEconomy, AnUpgradeTapBuysAStepAndLeavingShowsTheLoadingScreen) {
  Place();
  RouteUpgradeTaps();
  PastStartUp();
  // Enough for the first speed step at 50 and the first acceleration step at 40, leaving 30.
  dc->setCoin(120);
  OpenGarage();
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "120");

  // The whole chain runs inside the click: 120 - 50 leaves 70 coins, one step is lit and speed
  // goes from 80 to 82. No frame is needed before the labels are read.
  Get<engine::Button>("Garage/UpgradeTab/SpeedRow/UpgradeButton").onClick.Invoke();
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "70");
  EXPECT_EQ(Get<RatingStars>("Garage/UpgradeTab/SpeedRow/Steps").rating, 1);
  EXPECT_EQ(Label("Garage/Details/Speed/Value"), "82");
  EXPECT_TRUE(garage().isDataChanged);
  // Refused for want of coins: nothing changes.
  Get<engine::Button>("Garage/UpgradeTab/AccRow/UpgradeButton").onClick.Invoke();
  // The first tap took the coins from 70 to 30. This second one is refused, so the coins stay at
  // 30 and the rating at 1.
  Get<engine::Button>("Garage/UpgradeTab/AccRow/UpgradeButton").onClick.Invoke();
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "30");
  EXPECT_EQ(Get<RatingStars>("Garage/UpgradeTab/AccRow/Steps").rating, 1);

  // A purchase set the change flag and no next level is pending, so this is the AfterAnUpgrade
  // case reached through real taps.
  Get<engine::Button>("Garage/TopBar/BackButton").onClick.Invoke();
  EXPECT_TRUE(LoadingShown());
  Seconds(1.6f);
  EXPECT_FALSE(LoadingShown());
}

TEST_F(GarageWithEconomy, ABoardRowTapSelectsTheBoardAndTheGarageFollows) {
  Place();
  PastStartUp();
  OpenGarage();
  Get<ui_tab_controller>("Garage/Tabs").btn_tab3->onClick.Invoke();
  Frame();
  // Row views exist only for rows the list shows, so the tab is opened and a frame run before
  // listeners are attached to them.
  auto rows = Rows("Garage/BoardTab/BoardList");
  for (SceneObject* row : rows)
    row->GetComponent<board_cell>()->onBoardsItemClick +=
        engine::Delegate<void(int)>::Bind(dc, &RaceDataCenter::setBoard);

  // The click passes the row's index to setBoard, and the data center's pushes then update the
  // name, the stage and the list's check marks before OnClick returns. Only the model's appearance
  // waits for the next frame.
  rows[1]->GetComponent<board_cell>()->OnClick();
  EXPECT_EQ(dc->board_index, 1);
  EXPECT_EQ(Label("Garage/Details/Name"), "Neon Cruiser");
  EXPECT_EQ(boardStage().board_prefab.get(), Model("models/boards/NeonCruiser.json"));
  EXPECT_TRUE(rows[1]->FindChild("Checked")->activeSelf());
  EXPECT_FALSE(rows[0]->FindChild("Checked")->activeSelf());
  EXPECT_TRUE(garage().isDataChanged);
  Frame();
  EXPECT_TRUE(BoardModel()->activeInHierarchy());
}

TEST_F(GarageWithEconomy, BuyingACharacterFromItsRowUnlocksItsRow) {
  Place();
  PastStartUp();
  dc->setCoin(600);
  // The purchase: the row's buy event to the data center, whose trigger the scene answers at once.
  dc->onBuyToUnlockCharactorTrigger.AddListener(
      engine::Delegate<void()>::Bind(dc, &RaceDataCenter::OnBuyToUnlockCharactorDone));
  // The shop button opens the garage on the character tab, so no tab tap is needed to get the
  // rows.
  Get<bt_shop_controller>("Lobby/ShopButton").OnClick();
  Frame();
  auto rows = Rows("Garage/CharactorTab/CharactorList");
  ASSERT_EQ(rows.size(), 4u);
  charactor_cell& mia = *rows[1]->GetComponent<charactor_cell>();
  mia.buyToUnlockCharactorTrigger.AddListener(
      engine::Delegate<void(int)>::Bind(dc, &RaceDataCenter::buyToUnlockCharactor));
  // A locked character's row cannot be selected. Its Coin child has a button of its own, which is
  // the one pressed below.
  EXPECT_FALSE(mia.button->interactable());

  rows[1]->FindChild("Coin")->GetComponent<engine::Button>()->onClick.Invoke();
  // The price of 500 is taken from the 600 coins.
  EXPECT_EQ(Label("Garage/TopBar/Coins/Label"), "100");
  // Asked for again, so that the check does not depend on the list keeping the same view for this
  // row after its refresh.
  auto after = Rows("Garage/CharactorTab/CharactorList");
  EXPECT_TRUE(after[1]->FindChild("Unlocked")->activeSelf());
  EXPECT_TRUE(after[1]->GetComponent<charactor_cell>()->button->interactable());
}

}  // namespace
}  // namespace skate::testing
