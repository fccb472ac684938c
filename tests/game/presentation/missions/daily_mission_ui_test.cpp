// The authored mission screen over a live controller: the four row looks, the banner, the freeze
// after a main claim, the advertisement panel, hidden rows and the coin tally.

#include <gtest/gtest.h>

#include <array>

#include "engine/core/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/missions/daily_mission_ui.h"
#include "tests/game/presentation/missions/mission_test.h"

namespace skate::testing {
namespace {

using engine::Color;
using engine::LogLevel;

// Set 0: earn_coins 150 (50 coins), upgrade_board 5 (40 coins), hit_player 3 (2 boosters), main 300
// coins; set 1: clear_level 1, main 2 boosters.
std::vector<SetSpec> ScreenSets() {
  using enum RewardType;
  // The numbers are chosen for the tests below: the sub-missions of set A add up to 90 coins and 2
  // boosters. Set B has a single sub-mission and a booster as its main reward, so moving to it
  // must hide two rows and switch the banner's icon.
  return {{"Set A", {{"earn_coins", 150, Coin, 50}, {"upgrade_board", 5, Coin, 40}, {"hit_player", 3, Booster, 2}}, Coin, 300},
          {"Set B", {{"clear_level", 1, Coin, 10}}, Booster, 2}};
}

// Fixture that puts the real screen template over a real controller. Tests change the controller
// or invoke a button, then read what the widgets show; Screen() has to run before Row(), Banner()
// and the other readers, because it sets `ui`.
class DailyMissionUITest : public MissionTest {
 protected:
  // The controller on set 0, shaped by `shape`, and the authored screen over it.
  DailyMissionUI& Screen(const std::vector<SetSpec>& sets = ScreenSets(),
                         const std::function<void(MissionSetRuntime&)>& shape = nullptr) {
    MakeController(&Data(sets));
    // A null text gives the default state, set 0 without progress.
    controller->LoadState(nullptr);
    // The state is edited in place, which announces nothing, so this happens before the frame
    // whose replay publishes it and before the screen exists.
    if (shape) shape(*controller->State());
    Frames(1);
    auto* source = world().assets().Load<engine::Template>("ui/DailyMissionScreen.json");
    EXPECT_NE(source, nullptr);
    root = &world().Instantiate(*source);
    // Checked before the screen's first frame, so a complaint here comes from the controller's
    // setup or from loading and instantiating the template.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    ui = root->GetComponent<DailyMissionUI>();
    // The screen needs a frame of its own to start and draw the current state.
    Frames(1);
    return *ui;
  }
  SubMissionRow& Row(int i) { return *ui->subRows[static_cast<size_t>(i)].get(); }
  MainMissionBanner& Banner() { return *ui->mainBanner.get(); }
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o->activeSelf(); }
  // For a reference to a component, the object it sits on decides whether it is shown.
  template <class C>
  static bool Shown(const engine::Ref<C>& c) { return c->sceneObject().activeSelf(); }
  bool AdsPanelShown() { return Shown(ui->adsPanelRoot); }
  bool BannerShown() { return Shown(ui->mainBannerRoot); }
  std::string CoinLabel() { return ui->coinCounterLabel->text(); }

  // Set by Screen(); tests that instantiate the template themselves assign `ui` alone.
  engine::SceneObject* root = nullptr;
  DailyMissionUI* ui = nullptr;
};

// Distinct colours per look, so that the table sees which one a row took.
void PaintLooks(SubMissionRow& r) {
  // Number colours vary in red, description colours in green, progress and reward colours in blue,
  // so a colour taken from the wrong group or the wrong look cannot match by accident. Progress
  // has one colour for every look that shows it.
  r.numberColorLocked = {0.1f, 0, 0, 1};
  r.numberColorInProgress = {0.2f, 0, 0, 1};
  r.numberColorTapToClaim = {0.3f, 0, 0, 1};
  r.numberColorClaimed = {0.4f, 0, 0, 1};
  r.descColorLocked = {0, 0.1f, 0, 1};
  r.descColorInProgress = {0, 0.2f, 0, 1};
  r.descColorTapToClaim = {0, 0.3f, 0, 1};
  r.descColorClaimed = {0, 0.4f, 0, 1};
  r.progressColorInProgress = {0, 0, 0.5f, 1};
  r.rewardColorInProgress = {0, 0, 0.2f, 1};
  r.rewardColorTapToClaim = {0, 0, 0.3f, 1};
}

// The order has to match the array of state objects in the test below, which compares the enum's
// value with the array index.
enum class Look { Waiting, InProgress, Ready, Claimed };

// What one row must show. `descColor` is compared only when `description` is true, `progress` and
// `amount` only when they are not empty, and `amountColor` only along with `amount`.
struct LookCase {
  const char* name;
  int row;
  Look look;
  Color number;
  bool description;
  Color descColor;
  const char* progress;  // "" when hidden
  bool coinIcon, boosterIcon;
  const char* amount;  // "" when hidden
  Color amountColor;
  bool interactable;
};

// Fills the colour columns that a case does not compare.
const Color kNone{};
// A row opens once the one before it is claimed. With sub-mission 0 claimed and 1 at 2 of 5, row 2
// is still waiting; ReadyBoosterRow therefore claims sub-mission 1 as well before it fills row 2.
// A claimed row keeps its progress text but drops its reward.
const LookCase kLooks[] = {
    {"ClaimedRow", 0, Look::Claimed, {0.4f, 0, 0, 1}, true, {0, 0.4f, 0, 1}, "150/150", false, false, "", kNone, false},
    {"InProgressRow", 1, Look::InProgress, {0.2f, 0, 0, 1}, true, {0, 0.2f, 0, 1}, "2/5", true, false, "40",
     {0, 0, 0.2f, 1}, false},
    {"WaitingRow", 2, Look::Waiting, {0.1f, 0, 0, 1}, false, kNone, "", false, false, "", kNone, false},
    {"ReadyRow", 1, Look::Ready, {0.3f, 0, 0, 1}, true, {0, 0.3f, 0, 1}, "5/5", true, false, "40", {0, 0, 0.3f, 1}, true},
    {"ReadyBoosterRow", 2, Look::Ready, {0.3f, 0, 0, 1}, true, {0, 0.3f, 0, 1}, "3/3", false, true, "2",
     {0, 0, 0.3f, 1}, true},
};

class RowLooks : public DailyMissionUITest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(RowLooks, ShowTheirStateColoursRewardAndButton) {
  const LookCase& c = GetParam();
  Screen(ScreenSets(), [&](MissionSetRuntime& s) {
    // The common start: sub-mission 0 claimed and sub-mission 1 partly done. The two ready cases
    // build on it.
    s.subs[0].currentCount = 150;
    s.subs[0].isCompleted = s.subs[0].isClaimed = true;
    s.subs[1].currentCount = 2;
    // Converted to std::string because comparing two character pointers would compare addresses,
    // not text.
    if (c.name == std::string("ReadyRow")) {
      s.subs[1].currentCount = 5;
      s.subs[1].isCompleted = true;
    }
    if (c.name == std::string("ReadyBoosterRow")) {
      s.subs[1].currentCount = 5;
      s.subs[1].isCompleted = s.subs[1].isClaimed = true;
      s.subs[2].currentCount = 3;
      s.subs[2].isCompleted = true;
    }
  });
  // The screen has already drawn itself with the template's colours, so the new ones appear only
  // after another refresh.
  for (int i = 0; i < 3; ++i) PaintLooks(Row(i));
  ui->ShowAdsPanel();  // a refresh with the painted colours

  SubMissionRow& r = Row(c.row);
  EXPECT_EQ(r.numberLabel->text(), std::to_string(c.row + 1));
  EXPECT_EQ(r.numberLabel->color(), c.number);
  // Listed in the order of Look: waiting, in progress, ready, claimed.
  const std::array<bool, 4> looks{Shown(r.lockedState), Shown(r.inProgressState), Shown(r.tapToClaimState),
                                  Shown(r.claimedState)};
  // Every object is compared, so the test fails both when the right look is hidden and when a
  // second one is left on.
  for (int l = 0; l < 4; ++l) EXPECT_EQ(looks[static_cast<size_t>(l)], l == static_cast<int>(c.look)) << "look " << l;
  EXPECT_EQ(Shown(r.descriptionLabel), c.description);
  if (c.description) { EXPECT_EQ(r.descriptionLabel->color(), c.descColor); }
  bool progress = std::string(c.progress) != "";
  EXPECT_EQ(Shown(r.progressLabel), progress);
  EXPECT_EQ(Shown(r.progressBar), progress);
  if (progress) {
    EXPECT_EQ(r.progressLabel->text(), c.progress);
    EXPECT_EQ(r.progressLabel->color(), Color(0, 0, 0.5f, 1));
    // The bar's maximum is the target, read back from the text after the slash: "2/5" gives 5.
    EXPECT_FLOAT_EQ(r.progressBar->maxValue(), std::stof(std::string(c.progress).substr(std::string(c.progress).find('/') + 1)));
  }
  EXPECT_EQ(Shown(r.coinRewardIcon), c.coinIcon);
  EXPECT_EQ(Shown(r.boosterRewardIcon), c.boosterIcon);
  bool amount = std::string(c.amount) != "";
  EXPECT_EQ(Shown(r.rewardAmountLabel), amount);
  if (amount) {
    EXPECT_EQ(r.rewardAmountLabel->text(), c.amount);
    EXPECT_EQ(r.rewardAmountLabel->color(), c.amountColor);
  }
  EXPECT_EQ(r.claimButton->interactable(), c.interactable);
}

INSTANTIATE_TEST_SUITE_P(Table, RowLooks, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyMissionUITest, TheBannerTicksClaimedSubMissionsAndNamesTheNext) {
  Screen(ScreenSets(), [](MissionSetRuntime& s) {
    // The flags are set and the count is left alone, so the tick follows the claim and not the
    // progress.
    s.subs[0].isCompleted = s.subs[0].isClaimed = true;
    s.subs[1].currentCount = 2;
  });
  MainMissionBanner& b = Banner();
  EXPECT_TRUE(BannerShown());
  EXPECT_FALSE(AdsPanelShown());
  EXPECT_TRUE(Shown(b.checkmarks[0]));
  EXPECT_FALSE(Shown(b.checkmarks[1]));
  EXPECT_FALSE(Shown(b.checkmarks[2]));
  EXPECT_TRUE(Shown(b.bgProgress));
  EXPECT_TRUE(Shown(b.pendingNumberLabel));
  // The label counts from one: the first unclaimed sub-mission has index 1 and is shown as "2".
  EXPECT_EQ(b.pendingNumberLabel->text(), "2");
  EXPECT_EQ(b.rewardAmountLabel->text(), "300");
  EXPECT_TRUE(Shown(b.coinIcon));
  EXPECT_FALSE(Shown(b.boosterIcon));
  EXPECT_FALSE(Shown(b.claimButton));
}

TEST_F(DailyMissionUITest, ClaimingFromTheRowsFillsTheTallyAndOpensTheMainClaim) {
  Screen();
  int coinEvents = 0;
  // Adds 1 only when the event carries the main reward of 300, so events with another amount do
  // not count.
  Banner().onRewardCoinUpdated.AddListener([&](int amount) { coinEvents += amount == 300; });
  controller->ReportProgress("earn_coins", 150);
  // Each report reaches its full target before the tap, and each claim opens the next row, so the
  // three pairs must stay in this order.
  Row(0).claimButton->onClick.Invoke();  // the player's tap
  EXPECT_TRUE(state()->subs[0].isClaimed);
  controller->ReportProgress("upgrade_board", 5);
  Row(1).claimButton->onClick.Invoke();
  controller->ReportProgress("hit_player", 3);
  Row(2).claimButton->onClick.Invoke();
  // 50 + 40 coins from the first two claims, 2 boosters from the third.
  EXPECT_EQ(ui->coins(), 90);
  EXPECT_EQ(ui->boosters(), 2);
  EXPECT_EQ(CoinLabel(), "90");
  // At least one event is enough; how often the banner refreshes is not part of the test.
  EXPECT_GT(coinEvents, 0);

  MainMissionBanner& b = Banner();
  EXPECT_FALSE(Shown(b.bgProgress));
  // With all three claimed, the ticks and the next number give way to the claim button.
  for (const auto& tick : b.checkmarks) EXPECT_FALSE(Shown(tick));
  EXPECT_FALSE(Shown(b.pendingNumberLabel));
  EXPECT_TRUE(Shown(b.claimButton));
}

TEST_F(DailyMissionUITest, AfterTheMainClaimTheScreenHoldsUntilTheAdsPanelIsShown) {
  Screen(ScreenSets(), [](MissionSetRuntime& s) {
    // Every sub-mission is claimed but the main reward is not, which is the moment the banner
    // offers its button.
    for (auto& sub : s.subs) sub.isCompleted = sub.isClaimed = true;
  });
  Banner().claimButton->onClick.Invoke();
  EXPECT_TRUE(state()->mainClaimed);
  // Only the 300 of the main claim: the sub-missions were marked as claimed by hand, and the tally
  // adds up claims made while the screen is there.
  EXPECT_EQ(ui->coins(), 300);
  EXPECT_TRUE(BannerShown()) << "the change announcement is ignored until ShowAdsPanel";
  EXPECT_FALSE(AdsPanelShown());
  EXPECT_TRUE(Shown(Banner().claimButton));

  ui->ShowAdsPanel();
  EXPECT_TRUE(AdsPanelShown());
  EXPECT_FALSE(BannerShown());
  log.Clear();
  // An empty log shows that the tap did not reach the controller.
  Row(0).claimButton->onClick.Invoke();  // no claim action while the panel shows
  EXPECT_TRUE(log.entries().empty()) << ::testing::PrintToString(log.Texts());

  ui->HideAdsPanel();
  EXPECT_FALSE(AdsPanelShown());
  // Hiding the panel brings the banner back although the set still waits; the next announcement
  // turns it round again.
  EXPECT_TRUE(BannerShown());
  controller->Test_CompleteAllSubs();  // any change announcement while the set still waits
  EXPECT_TRUE(AdsPanelShown());
  EXPECT_FALSE(BannerShown());
}

TEST_F(DailyMissionUITest, TheWatchedAdvertisementBeginsTheNextSetOnTheScreen) {
  Screen(ScreenSets(), [](MissionSetRuntime& s) {
    for (auto& sub : s.subs) sub.isCompleted = sub.isClaimed = true;
    // The state a player leaves by closing the game before the advertisement.
    s.mainClaimed = s.waitingForAds = true;
  });
  EXPECT_TRUE(AdsPanelShown()) << "a restored waiting state shows the panel at once";
  EXPECT_FALSE(BannerShown());
  ui->OnWatchAdsSuccess();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MissionUI] Chuyển sang set [1]"));
  EXPECT_EQ(state()->setIndex, 1);
  EXPECT_FALSE(AdsPanelShown());
  EXPECT_TRUE(BannerShown());
  // The same row object now describes set B, so its text has been replaced and not just its
  // visibility.
  EXPECT_EQ(Row(0).descriptionLabel->text(), "Do clear_level");
  EXPECT_FALSE(Row(1).sceneObject().activeSelf());
  EXPECT_FALSE(Row(2).sceneObject().activeSelf());
  EXPECT_EQ(Banner().rewardAmountLabel->text(), "2");
  EXPECT_TRUE(Shown(Banner().boosterIcon));
}

TEST_F(DailyMissionUITest, ASetOfTwoHidesTheThirdRow) {
  // Neither sub-mission names a reward, so both keep the defaults of the spec; only the number of
  // rows matters here.
  Screen({{"Pair", {{"earn_coins", 10}, {"hit_player", 2}}}});
  EXPECT_TRUE(Row(0).sceneObject().activeSelf());
  EXPECT_TRUE(Row(1).sceneObject().activeSelf());
  EXPECT_FALSE(Row(2).sceneObject().activeSelf());
  EXPECT_FALSE(Shown(Banner().checkmarks[2]));
}

TEST_F(DailyMissionUITest, TheTallyStartsAtZeroForEveryScreen) {
  Screen();
  controller->ReportProgress("earn_coins", 150);
  // Claimed through the controller and not by a button: the tally follows the controller's
  // announcement.
  controller->ClaimSub(0);
  EXPECT_EQ(CoinLabel(), "50");
  // Destroyed at once, without waiting for the end of a frame, so the old screen is gone before
  // the new one is made.
  world().DestroyImmediate(root);
  auto* source = world().assets().Load<engine::Template>("ui/DailyMissionScreen.json");
  ui = world().Instantiate(*source).GetComponent<DailyMissionUI>();
  Frames(1);
  // The coins are counted by the screen and start again with it, while the claim lives in the
  // controller and is still drawn on the row.
  EXPECT_EQ(ui->coins(), 0);
  EXPECT_EQ(CoinLabel(), "0");
  EXPECT_TRUE(state()->subs[0].isClaimed);
  EXPECT_TRUE(Shown(Row(0).claimedState));
}

TEST_F(DailyMissionUITest, WithoutAControllerTheScreenStaysEmpty) {
  auto* source = world().assets().Load<engine::Template>("ui/DailyMissionScreen.json");
  ui = world().Instantiate(*source).GetComponent<DailyMissionUI>();
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[MissionUI] No DailyMissionController exists: the mission screen stays empty."));
  // Both calls must return quietly with no controller to ask, and the tally stays at zero.
  ui->ShowAdsPanel();
  ui->OnWatchAdsSuccess();
  EXPECT_EQ(CoinLabel(), "0");
}

}  // namespace
}  // namespace skate::testing
