// The end-of-race reward screens: the coins-earned total and its payout in chunks of at most five as
// the coin particles arrive (never losing coins to a second payout or an early stop), the multiplier
// wheel, the gift of coins, the ranking rows and the ranking panel.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_particle_emitter.h"
#include "game/presentation/get_coin_controller.h"
#include "game/presentation/leaderboard_item_controller.h"
#include "game/presentation/leaderboard_ui_controller.h"
#include "game/presentation/roulette_controller.h"
#include "game/presentation/you_earned_controller.h"
#include "game/race/anim_wrappers/roulette_roulette_animator_wrapper.h"
#include "tests/game/presentation/presentation_test.h"
#include "tests/support/named_members.h"

namespace presentation_test {
namespace {

using engine::LogLevel;
using skate::get_coin_controller;
using skate::leaderboard_item_controller;
using skate::leaderboard_ui_controller;
using skate::roulette_controller;
using skate::you_earned_controller;
using Row = leaderboard_item_controller::ItemData;

// The tests build each reward screen in code, connect its events to recorders and step simulated
// time to see what is paid or shown. For the coin screens one path carries everything: a payout
// shows the emitter, each arriving particle calls takeReward, and takeReward raises _takeReward
// with the size of that chunk, which lands in chunks. The earned panel gets its data by raising
// OnRequestUpdateData when it is enabled, so its listeners have to be attached before the object
// is activated. The gift and wheel fixtures build on this one and share its recorder, while the
// ranking tests at the end stand apart and only compare labels, colours and visibility.
class RewardScreensTest : public PresentationTest {
 protected:
  // The coin particles of a panel, hidden until a payout shows them; every arrival is wired to `arrived`.
  engine::UIParticleEmitter& Emitter(engine::SceneObject& panel) {
    engine::SceneObject& o = Make("Coins", &panel);
    o.SetActive(false);
    return *o.AddComponent<engine::UIParticleEmitter>();
  }
  // Builds the panel on an inactive object and activates it last, so that the first enable already
  // finds the label, the emitter and the answer to its pull. The shown total is the bonus plus a
  // base of 50: a bonus of 7 gives 57, a bonus of 0 gives 50.
  you_earned_controller& Panel(int bonus) {
    engine::SceneObject& o = Make("YouEarned");
    o.SetActive(false);
    auto& p = *o.AddComponent<you_earned_controller>();
    p.txt_total = o.AddComponent<engine::Text>();
    p.coinParticles = &Emitter(o);
    p.coinParticles->onParticleArrived.AddListener([&p] { p.takeReward(); });
    // Every call of takeReward leaves an entry here, also one that pays 0, so the list shows the
    // number of arrivals as well as the amounts.
    p._takeReward.AddListener([this](int n) { chunks.push_back(n); });
    // Answers the pull as the race data center does: the race's bonus, once.
    p.OnRequestUpdateData += [this, &p](engine::Component*, std::string) {
      p._data = std::make_shared<you_earned_controller::Data>(raceBonus);
      // Zeroing the bonus after the first answer is what lets a test tell a second pull from the
      // first.
      raceBonus = 0;
    };
    // Must come before the activation below, because the handler reads raceBonus while the panel
    // is being enabled.
    raceBonus = bonus;
    o.SetActive(true);
    return p;
  }
  // The sum ignores zero chunks, so it stays right when more particles arrive than there are
  // chunks owed.
  int Paid() const { return std::accumulate(chunks.begin(), chunks.end(), 0); }
  std::string Shown(const engine::Ref<engine::Text>& t) const { return t->text(); }

  int raceBonus = 0;
  std::vector<int> chunks;
};

// The base of 50 and the bonus of 7 make 57, and three claims of 5 each raise it to 72. Paid in
// fives that is 14 × 5 = 70 and a last chunk of 2, hence 15 entries.
TEST_F(RewardScreensTest, SevenBonusCoinsAndThreeClaimsPayFourteenFivesAndATwo) {
  you_earned_controller& p = Panel(7);
  EXPECT_EQ(Shown(p.txt_total), "57");
  for (int i = 0; i < 3; ++i) p.claimCoin();
  EXPECT_EQ(p.target_coin, 72);
  EXPECT_EQ(Shown(p.txt_total), "72");

  p.reward();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "reward_72"));
  // The rate is the number of whole fives plus one: 72 / 5 = 14, and one more for the remainder.
  // With one second of emission it is also the number of coins.
  EXPECT_FLOAT_EQ(p.coinParticles->rate(), 15.0f);
  EXPECT_TRUE(p.coinParticles->sceneObject().activeSelf()) << "showing the emitter starts the coins";
  Seconds(2.5f);  // one second of emission, one of flight
  std::vector<int> expected(14, 5);
  expected.push_back(2);
  EXPECT_EQ(chunks, expected);
  // The debt is 0 by now, so this extra call must still raise the event, but with 0 instead of
  // another five.
  p.takeReward();  // a late arrival pays nothing
  EXPECT_EQ(chunks.back(), 0);
}

// The claim lifts the total from 57 to 62. Enabling again rebuilds it from a new pull, which now
// answers with a bonus of 0, so only the base of 50 is left.
TEST_F(RewardScreensTest, AnotherEnablePullsAgainAndTheHandedOutBonusIsGone) {
  you_earned_controller& p = Panel(7);
  p.claimCoin();
  p.sceneObject().SetActive(false);
  p.sceneObject().SetActive(true);
  EXPECT_EQ(p.target_coin, 50) << "the claims went with the refresh, the bonus with the first pull";
}

TEST_F(RewardScreensTest, APayoutStartedWhileOneRunsAddsToTheUnpaidRest) {
  you_earned_controller& p = Panel(7);
  for (int i = 0; i < 3; ++i) p.claimCoin();
  p.reward();
  // Coins fly for one second, so at 1.4 s some have landed and others are still on their way. The
  // two assertions below make sure the second payout really starts in that middle state.
  Seconds(1.4f);
  ASSERT_GT(Paid(), 0);
  ASSERT_LT(Paid(), 72);
  // The new amount has to be added to what is still owed. If it replaced the rest, the final sum
  // would be 144 plus only what had landed before this call.
  p.rewardXXXXXXX(144);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "rewardXXX144"));
  Seconds(2.5f);
  // 72 + 144 = 216, with the chunk limit of five holding across both payouts.
  EXPECT_EQ(Paid(), 72 + 144);
  for (int n : chunks) EXPECT_LE(n, 5);
}

// The first payout shows the emitter and nothing here hides it afterwards. Showing an object that
// is already active starts nothing, so the second payout has to restart the emission itself, or
// the sum would stay at 50.
TEST_F(RewardScreensTest, APayoutAfterAnotherEndedStartsTheShownEmitterAgain) {
  you_earned_controller& p = Panel(0);
  p.reward();
  Seconds(2.5f);
  ASSERT_EQ(Paid(), 50);
  p.rewardXXXXXXX(100);
  Seconds(2.5f);
  EXPECT_EQ(Paid(), 150);
}

TEST_F(RewardScreensTest, APanelDisabledMidPayoutPaysTheRestBeforeHidingItsEmitter) {
  you_earned_controller& p = Panel(7);
  for (int i = 0; i < 3; ++i) p.claimCoin();
  p.reward();
  Seconds(1.4f);
  // Remembered so that the check after the disable proves that chunks were paid inside that call,
  // with no time passing.
  size_t before = chunks.size();
  p.setEnabled(false);
  EXPECT_GT(chunks.size(), before);
  EXPECT_EQ(Paid(), 72);
  // The flush keeps to the same chunk sizes as the arrivals. This loop has to run before the extra
  // takeReward below, which adds a 0 to the list and would fail the lower bound.
  for (int n : chunks) {
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 5);
  }
  EXPECT_FALSE(p.coinParticles->sceneObject().activeSelf());
  p.takeReward();
  EXPECT_EQ(chunks.back(), 0);
}

// Both ways of owing nothing are covered: no payout started at all, and a payout of a negative
// amount, which must not lower the debt below zero and so take coins away.
TEST_F(RewardScreensTest, AnArrivalWithNothingOwedPaysNothing) {
  you_earned_controller& p = Panel(0);
  p.takeReward();
  EXPECT_EQ(chunks, std::vector<int>{0});
  p.rewardXXXXXXX(-20);  // a negative amount takes no coins
  Seconds(2.5f);
  // The sum is compared and not the list, since particles may still arrive and each report 0.
  EXPECT_EQ(Paid(), 0);
}

// The wheel gets the whole total, base included: 50 + 22 = 72, not the bonus of 22 alone.
TEST_F(RewardScreensTest, ShowXXXHandsTheTotalToTheWheel) {
  you_earned_controller& p = Panel(22);
  std::vector<int> handed;
  p.event_showXX.AddListener([&](int v) { handed.push_back(v); });
  p.showXXX();
  EXPECT_EQ(handed, std::vector<int>{72});
}

class GiftTest : public RewardScreensTest {
 protected:
  // Unlike the earned panel this object is active from the start, since the test answers no data
  // pull here. The amount is 200 unless setBonusCoin changes it.
  get_coin_controller& Gift() {
    engine::SceneObject& o = Make("GetCoin");
    auto& g = *o.AddComponent<get_coin_controller>();
    g.coinParticles = &Emitter(o);
    g.coinParticles->onParticleArrived.AddListener([&g] { g.takeReward(); });
    g._takeReward.AddListener([this](int n) { chunks.push_back(n); });
    return g;
  }
};

TEST_F(GiftTest, TwoHundredCoinsArriveInFortyChunks) {
  get_coin_controller& g = Gift();
  int done = 0;
  g.onWatchAdsToGet200CoinDone.AddListener([&done] { ++done; });
  g.watchAdsToGet200Coin();
  // The event is raised within the call itself, before any frame has run.
  EXPECT_EQ(done, 1);
  g.getCoin();
  // Whole fives plus one again: 200 / 5 + 1 = 41, although 40 chunks are enough.
  EXPECT_FLOAT_EQ(g.coinParticles->rate(), 41.0f);
  Seconds(2.5f);
  EXPECT_EQ(Paid(), 200);
  // Forty fives already make 200, so with the sum above any further arrival can only have paid 0.
  EXPECT_EQ(std::count(chunks.begin(), chunks.end(), 5), 40);
}

// 0 / 5 + 1 = 1, so even an empty gift sends one coin, and its arrival reports a single 0.
TEST_F(GiftTest, AGiftOfZeroPaysOnlyZerosAtRateOne) {
  get_coin_controller& g = Gift();
  g.setBonusCoin(0);
  g.getCoin();
  EXPECT_FLOAT_EQ(g.coinParticles->rate(), 1.0f);
  Seconds(2.5f);
  EXPECT_EQ(chunks, std::vector<int>{0});
}

TEST_F(GiftTest, ResetPaysTheRestAndHidesTheEmitter) {
  get_coin_controller& g = Gift();
  g.getCoin();
  Seconds(1.3f);
  // At 1.3 s some coins are still in flight. Reset has to pay what they stood for at once, because
  // hiding the emitter means they will not arrive; the full 200 is expected with no further frame.
  g.Reset();
  EXPECT_EQ(Paid(), 200);
  EXPECT_FALSE(g.coinParticles->sceneObject().activeSelf());
}

// Puts a wheel on the authored animator and records what its label shows at each segment event and
// what it finally awards.
class WheelTest : public RewardScreensTest {
 protected:
  void SetUp() override {
    RewardScreensTest::SetUp();
    engine::SceneObject& o = Make("Roulette");
    // Kept inactive while the references and listeners are set, so that nothing on the object
    // starts half wired.
    o.SetActive(false);
    animator = o.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController =
        world().assets().Load<engine::AnimatorController>("models/animators/roulette.json");
    auto* wrapper = o.AddComponent<skate::roulette_roulette_AnimatorWrapper>();
    wheel = o.AddComponent<roulette_controller>();
    wheel->roulette_Roulette_AnimatorWrapper = wrapper;
    wheel->txt_total = Make("Total", &o).AddComponent<engine::Text>();
    wheel->button = Make("Stop", &o).AddComponent<engine::Button>();
    wheel->nothank = Make("NoThanks", &o).AddComponent<engine::Button>();
    wheel->txt_nothank = Make("NoThanksLabel", &o).AddComponent<engine::Text>();
    // The wheel's screen is reached by name, as the layer's wiring reaches it.
    const std::pair<const char*, const char*> segments[] = {{"Base_Layer_roulette_running_onX2", "onX2"},
                                                            {"Base_Layer_roulette_running_onX3", "onX3"},
                                                            {"Base_Layer_roulette_running_onX4", "onX4"}};
    for (const auto& [event, method] : segments) {
      // Looked up by name, so a renamed handler shows up as a failed assertion in SetUp, and the
      // test body is then skipped.
      const engine::MethodInfo* onSegment = wheel->type()->FindMethod(method);
      ASSERT_NE(onSegment, nullptr) << method;
      wrapper->type()->FindField(event)->wiredEvent(wrapper)->AddVoidListener([this, onSegment] {
        // The handler runs first and the label is read after it, so each entry is the text for the
        // segment just reached and not the one before.
        onSegment->Invoke(wheel, std::span<const engine::Value>());
        shown.push_back(wheel->txt_total->text());
      });
    }
    // Despite its name this event carries the awarded amount: the tests see it raised by
    // onXXXReward and not by the click.
    wheel->onXXXClick.AddListener([this](int v) { rewarded.push_back(v); });
    o.SetActive(true);
  }
  // Both buttons and the label of the second one change together; locked means half grey at full
  // opacity.
  void ExpectPressable(bool on) {
    EXPECT_EQ(wheel->button->interactable(), on);
    EXPECT_EQ(wheel->nothank->interactable(), on);
    float grey = on ? 1.0f : 0.5f;
    EXPECT_EQ(wheel->txt_nothank->color(), engine::Color(grey, grey, grey, 1));
  }

  engine::Animator* animator = nullptr;
  roulette_controller* wheel = nullptr;
  std::vector<std::string> shown;
  std::vector<int> rewarded;
};

// 72 × 2 = 144, × 3 = 216 and × 4 = 288, in the order in which the animation raises its events. A
// click freezes the animator and locks the buttons, and the award waits for onXXXReward.
TEST_F(WheelTest, SeventyTwoShowsEachMultipleAsTheWheelPassesItsSegments) {
  int inits = 0;
  wheel->onInit.AddListener([&inits] { ++inits; });
  wheel->setInitValue(72);
  EXPECT_EQ(inits, 1);
  ExpectPressable(true);
  Seconds(0.9f);
  EXPECT_EQ(shown, (std::vector<std::string>{"144", "216", "288"}));

  wheel->OnXXXClick();  // stopped on ×4: the scene asks for the ad
  EXPECT_FLOAT_EQ(animator->speed, 0.0f);
  ExpectPressable(false);
  // Long enough for a turning wheel to pass more segments, since the first three took only 0.9 s.
  Seconds(1.0f);
  EXPECT_EQ(shown.size(), 3u) << "a stopped wheel passes no segment";
  wheel->onXXXReward();
  // The award is the multiple shown when the wheel stopped, 72 × 4, handed on once.
  EXPECT_EQ(rewarded, std::vector<int>{288});
  EXPECT_EQ(wheel->getXXXValue(), 288);
}

// After a failed ad the click is undone: the animator runs at speed 1 from where it stood, the
// buttons work again and nothing is awarded.
TEST_F(WheelTest, AFailedAdLetsTheWheelSpinOn) {
  wheel->setInitValue(72);
  Seconds(0.9f);
  wheel->OnXXXClick();
  wheel->onXXXFailed();
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
  ExpectPressable(true);
  Seconds(0.5f);
  // The next segment after ×4 is ×3 and not ×2, so 72 × 3 = 216 shows that the wheel went on and
  // did not start over.
  EXPECT_EQ(shown.back(), "216") << "the ×3 after the ×4";
  EXPECT_TRUE(rewarded.empty());
}

TEST_F(WheelTest, NoThanksReportsThenLocksTheButtonsWhileTheWheelTurns) {
  wheel->setInitValue(10);
  bool pressableWhenReported = false;
  // Reads the button inside the callback, the only moment at which the order of reporting and
  // locking can be seen.
  wheel->onNothankClick.AddListener([&] { pressableWhenReported = wheel->button->interactable(); });
  wheel->onNoThanksClick();
  EXPECT_TRUE(pressableWhenReported);
  ExpectPressable(false);
  // Unlike a click on the other button, declining does not stop the wheel.
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

class RankingRowTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    engine::SceneObject& o = Make("Row");
    row = o.AddComponent<leaderboard_item_controller>();
    engine::SceneObject& normal = Make("Normal", &o);
    engine::SceneObject& player = Make("Player", &o);
    row->item_normal = &normal;
    row->item_player = &player;
    row->txt_rank = Make("Rank", &normal).AddComponent<engine::Text>();
    row->txt_name = Make("Name", &normal).AddComponent<engine::Text>();
    row->txt_bonus = Make("Bonus", &normal).AddComponent<engine::Text>();
    row->img_coin = Make("Coin", &normal).AddComponent<engine::Image>();
    // A tint other than white, so that a fade which overwrote the colour instead of only its alpha
    // would be noticed.
    row->img_coin->setColor(engine::Color(1, 0.8f, 0.1f, 1));
    row->txt_player_rank = Make("PlayerRank", &player).AddComponent<engine::Text>();
  }
  // The bonus is fixed at 5, which is where the label "+5" comes from.
  static std::shared_ptr<Row> Data(int rank, std::string name, bool isPlayer) {
    auto r = std::make_shared<Row>();
    r->rank = rank;
    r->name = std::move(name);
    r->isPlayer = isPlayer;
    r->bonus = 5;
    return r;
  }
  leaderboard_item_controller* row = nullptr;
};

// setData picks one of the two sub-objects by isPlayer and fills only the labels of that one.
TEST_F(RankingRowTest, ARacerRowShowsRankNameAndBonusThePlayersOnlyItsRank) {
  row->setData(Data(2, "Bolt", false));
  EXPECT_TRUE(row->item_normal->activeSelf());
  EXPECT_FALSE(row->item_player->activeSelf());
  EXPECT_EQ(row->txt_rank->text(), "2");
  EXPECT_EQ(row->txt_name->text(), "Bolt");
  EXPECT_EQ(row->txt_bonus->text(), "+5");

  auto player = Data(4, "Player", true);
  row->setData(player);
  EXPECT_FALSE(row->item_normal->activeSelf());
  EXPECT_TRUE(row->item_player->activeSelf());
  EXPECT_EQ(row->txt_player_rank->text(), "4");
  EXPECT_EQ(row->txt_name->text(), "Bolt") << "the normal labels keep their earlier text";
  EXPECT_EQ(row->txt_rank->text(), "2");
  EXPECT_EQ(row->data, player);

  // An empty name still overwrites the old text, so a reused row cannot go on showing the previous
  // racer.
  row->setData(Data(6, "", false));
  EXPECT_EQ(row->txt_name->text(), "");
  // A null record is reported as a warning and leaves the labels as they were, here rank 6.
  row->setData(nullptr);
  EXPECT_EQ(row->txt_rank->text(), "6");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[leaderboard_item_controller] setData without a row record"));
}

// Claiming lowers only the alpha, from 1 to 0.2, and unclaiming sets it back to 1.
TEST_F(RankingRowTest, AClaimedRowsCoinFadesAndComesBackKeepingItsColour) {
  row->SetClaimed(true);
  EXPECT_EQ(row->img_coin->color(), engine::Color(1, 0.8f, 0.1f, 0.2f));
  row->SetClaimed(false);
  EXPECT_EQ(row->img_coin->color(), engine::Color(1, 0.8f, 0.1f, 1));
}

TEST_F(PresentationTest, TheRankingPanelReportsNoThanksAlsoWhenHidden) {
  engine::SceneObject& o = Make("Leaderboard");
  auto* panel = o.AddComponent<leaderboard_ui_controller>();
  panel->wrapper = &Make("Panel", &o);
  RaiseCounter noThanks(panel->onNoThank);
  panel->hide();
  EXPECT_FALSE(panel->wrapper->activeSelf());
  panel->show();
  EXPECT_TRUE(panel->wrapper->activeSelf());
  panel->no_thanks();
  EXPECT_FALSE(panel->wrapper->activeSelf());
  // The panel is hidden already, yet the call must report again. The count of 2 also shows that
  // hide and show raise nothing themselves.
  panel->no_thanks();
  EXPECT_EQ(noThanks.count, 2);
}

using skate::testing::MemberKind;
using skate::testing::NamedMember;

class RewardScreensReachedByName : public ::testing::TestWithParam<NamedMember> {};

// Members found by a string give no compile error when they are renamed or their parameters
// change. Each row therefore names the type, the kind, the member and its parameter types; a
// member added to the wiring needs a row of its own.
TEST_P(RewardScreensReachedByName, WithItsParameterTypes) { skate::testing::ExpectReachableByName(GetParam()); }

// What the scene wiring and the node adapters reach.
INSTANTIATE_TEST_SUITE_P(
    RewardScreens, RewardScreensReachedByName,
    ::testing::Values(NamedMember{"you_earned_controller", MemberKind::Method, "claimCoin", ""},
                      NamedMember{"you_earned_controller", MemberKind::Method, "reward", ""},
                      NamedMember{"you_earned_controller", MemberKind::Method, "rewardXXXXXXX", "Int32"},
                      NamedMember{"you_earned_controller", MemberKind::Method, "takeReward", ""},
                      NamedMember{"you_earned_controller", MemberKind::Method, "showXXX", ""},
                      NamedMember{"you_earned_controller", MemberKind::Field, "_takeReward", ""},
                      NamedMember{"you_earned_controller", MemberKind::Field, "event_showXX", ""},
                      NamedMember{"roulette_controller", MemberKind::Method, "setInitValue", "Int32"},
                      NamedMember{"roulette_controller", MemberKind::Method, "onXXXReward", ""},
                      NamedMember{"roulette_controller", MemberKind::Method, "onXXXFailed", ""},
                      NamedMember{"roulette_controller", MemberKind::Field, "onXXXClick", ""},
                      NamedMember{"get_coin_controller", MemberKind::Method, "getCoin", ""},
                      NamedMember{"get_coin_controller", MemberKind::Method, "setBonusCoin", "Int32"},
                      NamedMember{"get_coin_controller", MemberKind::Field, "_takeReward", ""},
                      NamedMember{"leaderboard_item_controller", MemberKind::Method, "SetClaimed", "Boolean"},
                      NamedMember{"leaderboard_ui_controller", MemberKind::Event, "onNoThank", ""},
                      NamedMember{"leaderboard_ui_controller", MemberKind::Method, "no_thanks", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name; });

}  // namespace
}  // namespace presentation_test
