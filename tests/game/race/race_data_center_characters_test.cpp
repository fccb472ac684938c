// The race data center's characters: selection, the purchase and the ad unlock with their answers,
// the stage clears and the character in progress, and the refusal of indexes outside the lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/race/ranking_board_controller.h"
#include "tests/game/race/race_data_center_fixture.h"

namespace skate {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;

// Trace line for a push of the character rows. It closes the expected lists below wherever a
// purchase answer, an ad answer or a counted clear goes through, so it also marks the end of that
// sequence.
constexpr const char* kRows = "onCharactorsListChanged(CharactorRecyclableScroller::Data, False)";

// Kai (unlocked), Mia (300 coins), Leo (three ads).
class RaceDataCenterCharactersTest : public testing::RaceDataCenterTest {
 protected:
  // The order of these calls fixes the indexes the tests use: the board is 0, Kai 0, Mia 1 and Leo
  // 2. Mia's price is not set here; it comes with AddCharactor, and the purchase tests rely on it
  // being 300.
  void SetUp() override {
    RaceDataCenterTest::SetUp();
    AddBoard("Street", 4, 1000);  // no upgrade affordable, so coin changes raise no notices
    AddCharactor("Kai").isUnlocked = true;
    AddCharactor("Mia");
    Charactor& leo = AddCharactor("Leo");
    leo.isAds = true;
    leo.max_ad_count = 3;
  }
};

TEST_F(RaceDataCenterCharactersTest, SelectingACharacterPushesItsModelAndThePlayerDataWhateverItsLock) {
  RaceDataCenter& dc = Started();
  // Index 0 is already selected after the start, so the call must return before it pushes
  // anything.
  dc.setCharactor(0);
  EXPECT_TRUE(trace.lines().empty()) << "the current character is silent";

  dc.setCharactor(2);
  // The model goes out before the player data. Leo is still locked at this point, which shows that
  // the lock is not consulted.
  EXPECT_EQ(trace.lines(),
            (Lines{"onCharactorPrefabChanged(none, True)", "onPlayerDataChanged(player(pause=True), True)"}));
  EXPECT_EQ(dc.charactor_index, 2);
  EXPECT_EQ(dc.current_charactor.get(), dc.charactors[2].get());
  EXPECT_FALSE(dc.charactors[2]->isUnlocked) << "selection unlocks nothing";
}

TEST_F(RaceDataCenterCharactersTest, APurchaseOfExactlyThePriceSpendsEveryCoinAndItsAnswerUnlocksWithoutSelecting) {
  // The coins are written straight to the field, not through setCoin, so the trace holds no
  // earlier coin change.
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 300; });
  // The scene answers inside the request, so that the spent coins and the unlock are saved together.
  dc.onBuyToUnlockCharactorTrigger.AddListener([&] { dc.OnBuyToUnlockCharactorDone(); });

  dc.buyToUnlockCharactor(1);

  // The last two lines belong to the answer. They follow the trigger directly because the listener
  // calls OnBuyToUnlockCharactorDone while the request is still raising it. By then the 300 coins
  // are already gone and reported, with 0 remaining.
  EXPECT_EQ(trace.lines(), (Lines{"onCoinChanged(0)", "onAnalytics_GoldSpend(character_1, 300, 0)",
                                  "onBuyToUnlockCharactorTrigger()", "onNotify_CharactorUnlocked(1)", kRows}));
  // The closing current_new_index line comes with the rows push. It reads -1 because no character
  // in this fixture has clears left to count.
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (Lines{"💰 Coin thay đổi: 0", "[Analytics] Gold Spend - Item: character_1, Amount: 300, Remain: 0",
                   "[Notify] Charactor 1 unlocked!", "current_new_index_-1"}));
  EXPECT_EQ(dc.coin, 0);
  EXPECT_TRUE(dc.charactors[1]->isUnlocked);
  // This is where a purchase differs from an ad unlock: Mia is unlocked, but Kai stays selected.
  EXPECT_EQ(dc.charactor_index, 0);
  // The answer takes no argument. The request leaves the index in tmp_index, and the answer reads
  // it from there.
  EXPECT_EQ(dc.tmp_index, 1);
}

TEST_F(RaceDataCenterCharactersTest, APurchaseOneCoinShortIsRefusedButRemembersTheCharacter) {
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 299; });
  dc.buyToUnlockCharactor(1);
  EXPECT_EQ(trace.lines(), (Lines{"onNotify_NotEnoughMoney(character)", "_event_not_enough_money()"}));
  EXPECT_EQ(log.Texts(LogLevel::Info), (Lines{"[Notify] Not enough money to buy character_1"}));
  EXPECT_EQ(dc.coin, 299);
  EXPECT_FALSE(dc.charactors[1]->isUnlocked);
  // The index is stored before the coins are compared with the price, so even a refused request
  // changes what a later answer would act on.
  EXPECT_EQ(dc.tmp_index, 1);
}

TEST_F(RaceDataCenterCharactersTest, ThePriceIsTakenWhateverTheCharactersStateAndStaysSpentWithoutAnAnswer) {
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 1000; });
  dc.charactors[0]->price = 200;
  // Lowers one track's price so that the 800 coins left reach it, while the other two tracks stay
  // at 1000. That gives exactly one upgrade notice in the list below.
  dc.current_board->speed_upgrade_price = 500;
  dc.buyToUnlockCharactor(0);  // already unlocked
  EXPECT_EQ(dc.coin, 800);
  EXPECT_EQ(trace.lines(), (Lines{"onCoinChanged(800)", "onNotify_CanUpgrade(speed)",
                                  "onAnalytics_GoldSpend(character_0, 200, 800)", "onBuyToUnlockCharactorTrigger()"}))
      << "the coins left are judged for upgrades before the spend is reported";
  dc.buyToUnlockCharactor(1);  // the scene never answers
  // 800 less Mia's 300. The coins are taken by the request itself, so the missing answer leaves
  // them spent and Mia locked.
  EXPECT_EQ(dc.coin, 500);
  EXPECT_FALSE(dc.charactors[1]->isUnlocked);
}

TEST_F(RaceDataCenterCharactersTest, ThreeAdAnswersUnlockAndSelectACharacterOfThreeAds) {
  RaceDataCenter& dc = Started();
  // The first two answers raise ad_count to 1 and 2, below Leo's max_ad_count of 3. They refresh
  // the rows so that the progress shows, but neither unlock nor select him.
  for (int ad = 1; ad <= 2; ++ad) {
    SCOPED_TRACE(ad);
    trace.Clear();
    dc.watchAdsToUnlockCharactor(2);
    dc.OnAdsToUnlockCharactorDone();
    EXPECT_EQ(trace.lines(), (Lines{"onAdsToUnlockCharactorTrigger()", kRows}));
    EXPECT_EQ(dc.charactors[2]->ad_count, ad);
    EXPECT_FALSE(dc.charactors[2]->isUnlocked);
  }
  // Both recorders are emptied so that the lists below cover the third request and answer alone.
  trace.Clear();
  log.Clear();
  dc.watchAdsToUnlockCharactor(2);
  dc.OnAdsToUnlockCharactorDone();

  // The third answer brings ad_count to 3 and meets the maximum. The selection pushes come first,
  // then the unlock notice, and the rows last, so the rows are built after both the lock and the
  // selection have changed.
  EXPECT_EQ(trace.lines(),
            (Lines{"onAdsToUnlockCharactorTrigger()", "onCharactorPrefabChanged(none, True)",
                   "onPlayerDataChanged(player(pause=True), True)", "onNotify_CharactorUnlocked(2)", kRows}));
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (Lines{"onAdsClick_watchAdsToUnlockCharactor", "onAdsClick_watchAdsToUnlockCharactor_done",
                   "[Notify] Charactor 2 unlocked via ads!", "current_new_index_-1"}));
  EXPECT_EQ(dc.charactors[2]->ad_count, 3);
  EXPECT_TRUE(dc.charactors[2]->isUnlocked);
  EXPECT_EQ(dc.charactor_index, 2);
}

TEST_F(RaceDataCenterCharactersTest, AnAnswerWithoutARequestActsOnCharacterZero) {
  RaceDataCenter& dc = Started();
  // Kai starts unlocked, so he is locked here to make the effect of the answer visible. With no
  // request made, tmp_index is still 0 and names him.
  dc.charactors[0]->isUnlocked = false;
  dc.OnBuyToUnlockCharactorDone();
  EXPECT_EQ(trace.lines(), (Lines{"onNotify_CharactorUnlocked(0)", kRows}));
  EXPECT_TRUE(dc.charactors[0]->isUnlocked);

  trace.Clear();
  dc.OnAdsToUnlockCharactorDone();
  EXPECT_EQ(dc.charactors[0]->ad_count, 1);
  // Character 0 needs no ads, so one answer unlocks it again; it is already selected, so no push.
  EXPECT_EQ(trace.lines(), (Lines{"onNotify_CharactorUnlocked(0)", kRows}));
}

TEST_F(RaceDataCenterCharactersTest, IndexesOutsideTheirListsAreRefusedWithAWarningAndChangeNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*call)(RaceDataCenter&);
    const char* warning;
  };
  // The indexes lie just below and just past the lists, and at the smallest int. That last one is
  // written as a subtraction because 2147483648 does not fit an int before the minus sign is
  // applied.
  const Case cases[] = {
      {"setBoard below", [](RaceDataCenter& dc) { dc.setBoard(-1); },
       "[RaceDataCenter] setBoard: there is no board at index -1 (the list holds 1); refused."},
      {"setBoard past", [](RaceDataCenter& dc) { dc.setBoard(1); },
       "[RaceDataCenter] setBoard: there is no board at index 1 (the list holds 1); refused."},
      {"setCharactor past", [](RaceDataCenter& dc) { dc.setCharactor(3); },
       "[RaceDataCenter] setCharactor: there is no character at index 3 (the list holds 3); refused."},
      {"buyToUnlockCharactor below", [](RaceDataCenter& dc) { dc.buyToUnlockCharactor(-2147483647 - 1); },
       "[RaceDataCenter] buyToUnlockCharactor: there is no character at index -2147483648 (the list holds 3); "
       "refused."},
      {"watchAdsToUnlockCharactor past", [](RaceDataCenter& dc) { dc.watchAdsToUnlockCharactor(7); },
       "[RaceDataCenter] watchAdsToUnlockCharactor: there is no character at index 7 (the list holds 3); refused."},
  };
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 5000; });
  // A value none of the cases uses, so a refused request that still stored its index would show.
  // The 5000 coins do the same for a purchase that went on to spend.
  dc.tmp_index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.Clear();
    log.Clear();
    c.call(dc);
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{c.warning}));
    // Counts entries of every level, so the refusal must log its warning and nothing else.
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(dc.board_index, 0);
    EXPECT_EQ(dc.charactor_index, 0);
    EXPECT_EQ(dc.tmp_index, 1);
    EXPECT_EQ(dc.coin, 5000);
  }

  // An answer whose request index no longer names a character (the scene may set it) does nothing.
  dc.tmp_index = 9;
  trace.Clear();
  dc.OnBuyToUnlockCharactorDone();
  dc.OnAdsToUnlockCharactorDone();
  EXPECT_TRUE(trace.lines().empty());
  // The log was not cleared after the loop, and both answers have run since, so the line is looked
  // for among others instead of being compared with the whole list.
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[RaceDataCenter] OnAdsToUnlockCharactorDone: there is no character at index 9 (the list holds "
                      "3); refused."));
}

// ---------------------------------------------------------------------------------------------
// Stage clears

class RaceDataCenterClearsTest : public RaceDataCenterCharactersTest {
 protected:
  // Gives character i the i-th number as both its remaining clears and its maximum, since
  // clear_count runs downwards. Pass no more numbers than there are characters. The tests call it
  // before the center starts, so that the first rows already find the character in progress.
  void SetClears(std::vector<int> clears) {
    for (size_t i = 0; i < clears.size(); ++i) charactors[i]->clear_count = charactors[i]->max_clear_count = clears[i];
  }
};

TEST_F(RaceDataCenterClearsTest, ClearsCountDownTheFirstCharacterThatNeedsThemThenMoveToTheNext) {
  SetClears({0, 2, 1});
  RaceDataCenter& dc = Started();
  // Kai needs 0 clears and is passed over, which makes Mia at index 1 the first character still in
  // need.
  EXPECT_EQ(dc.current_new_index, 1);
  std::vector<std::shared_ptr<RankingBoardController::Data>> progress;
  dc._onAdsToAddClearDone.AddListener([&](RaceDataCenter::DataPtr d) {
    // The event hands over a base pointer. The cast yields null for any other type, which the
    // ASSERT_TRUE in the loop below would catch.
    progress.push_back(std::dynamic_pointer_cast<RankingBoardController::Data>(d));
  });

  // Mia goes from 2 to 1. She still needs a clear, so current_new_index stays at 1.
  dc.ClearStage();
  EXPECT_EQ(trace.lines(), (Lines{"_onAdsToAddClearDone(RankingBoardController::Data)", kRows}));
  EXPECT_EQ(log.Texts(LogLevel::Info), (Lines{"ClearStage!!!!", "current_new_index_1"}));
  EXPECT_EQ(dc.charactors[1]->clear_count, 1);

  trace.Clear();
  log.Clear();
  dc.watchAdsToAddClear();
  // The ad's answer counts through ClearStage, as its log line shows, and takes Mia from 1 to 0.
  // The rows push that follows moves the progress on to Leo at index 2.
  dc.onAdsToAddClearDone();
  EXPECT_EQ(trace.lines(), (Lines{"onAdsToAddClear()", "onNotify_CharactorClearDone(1)",
                                  "_onAdsToAddClearDone(RankingBoardController::Data)", kRows}));
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (Lines{"watchAdsToAddClear", "onAdsToAddClearDone", "ClearStage!!!!",
                   "[Notify] Charactor 1 clear done - ready to unlock!", "current_new_index_2"}));
  EXPECT_EQ(dc.charactors[1]->clear_count, 0);
  EXPECT_FALSE(dc.charactors[1]->isUnlocked) << "the clears only make it ready";
  EXPECT_EQ(dc.current_new_index, 2);

  ASSERT_EQ(progress.size(), 2u);
  // Both payloads name Mia, even the one from her last clear. It is raised before the rows rebuild
  // moves current_new_index to 2, so listeners see whose clear was counted.
  for (const auto& p : progress) {
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->ranks.empty());
    EXPECT_EQ(p->current_need_to_unlock_charactor.get(), dc.charactors[1].get());
    EXPECT_EQ(p->current_need_to_unlock_charactor_index, 1);
  }
}

TEST_F(RaceDataCenterClearsTest, ACharacterUnlockedWhileItStillNeedsClearsStaysInProgress) {
  SetClears({0, 2, 1});
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 300; });
  dc.onBuyToUnlockCharactorTrigger.AddListener([&] { dc.OnBuyToUnlockCharactorDone(); });
  dc.buyToUnlockCharactor(1);
  EXPECT_TRUE(dc.charactors[1]->isUnlocked);
  // The search for the character in progress goes by the clears left, not by the lock. Mia is
  // unlocked but still has 2 clears, so the rebuild after the purchase picks her again and does
  // not go on to Leo.
  EXPECT_EQ(dc.current_new_index, 1);
}

TEST_F(RaceDataCenterClearsTest, WithNoClearsToCountThereIsNoCharacterInProgressAndAClearDoesNothing) {
  SetClears({0, 0, 0});
  RaceDataCenter& dc = Started();
  // With no character in need the index is -1. ClearStage then stops after its first log line and
  // must not use -1 to reach into the list.
  EXPECT_EQ(dc.current_new_index, -1);
  dc.ClearStage();
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(log.Texts(LogLevel::Info), (Lines{"ClearStage!!!!"}));
  for (const auto& c : dc.charactors) EXPECT_EQ(c->clear_count, 0);
}

TEST_F(RaceDataCenterClearsTest, BeforeTheFirstRowsRebuildAClearCountsNothing) {
  SetClears({0, 2, 1});
  // Sets the index to Mia in advance, so that the unchanged count of 2 below is not merely the
  // result of an index of -1.
  RaceDataCenter& dc = Center([](RaceDataCenter& dc) { dc.current_new_index = 1; });
  Frames(1);  // loaded, rows not yet built
  trace.Clear();
  dc.ClearStage();
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(dc.charactors[1]->clear_count, 2);
}

}  // namespace
}  // namespace skate
