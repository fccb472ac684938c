// The race data center's coins and boards: coin changes and their limits, the purchase or refusal of
// an upgrade step on each track, the board level the steps give, board selection and the unlock
// chain, each with what it raises, in order, and its log lines.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/race/race_data_center_fixture.h"
#include "tests/support/named_members.h"

namespace skate {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

class RaceDataCenterEconomyTest : public testing::RaceDataCenterTest {
 protected:
  // The info lines logged since the start, the coin announcements included.
  Lines InfoLines() const { return log.Texts(LogLevel::Info); }
};

// What an accepted step pushes after its spend report, when the board level does not change.
const Lines kStepPushes = {
    "onBoardDetailsChanged(BoardDetails, False)",
    "onBoardSpeedUpgradeChanged(BoardUpgradeStats, False)",
    "onBoardAccUpgradeChanged(BoardUpgradeStats, False)",
    "onBoardHandleUpgradeChanged(BoardUpgradeStats, False)",
    "onBoardDataChanged()",
    "onBoardDataUpdate()",
};

// Takes head by value, so the caller's list is extended as a copy and the shared tail, such as
// kStepPushes, stays unchanged for the next test.
Lines Join(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// ---------------------------------------------------------------------------------------------
// Upgrade steps: one table over the three tracks and the three ways a step goes.

struct StepCase {
  const char* track;       // "speed", "acc", "handle"
  // Member pointers let one test body serve three tracks: upgrade names the operation, bought the
  // count of steps taken and stat the board value that the step raises.
  void (RaceDataCenter::*upgrade)();
  int Board::*bought;
  int Board::*stat;
  int gain;                // the board's gain per step on that track
  int price;               // the track's price (each track has its own, so notices tell them apart)
  // The order matters: the printing operator below uses the value as an index into its table of
  // texts, so a new way needs its text at the same position.
  enum Way { Exact, OneShort, AtMaximum } way;
};

// GoogleTest finds this operator by the argument's namespace and uses it to name a failing
// parameter. Without it the struct would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const StepCase& c) {
  static const char* ways[] = {"coins equal to the price", "one coin short", "track at its maximum"};
  return os << c.track << " with " << ways[c.way];
}

// WithParamInterface supplies GetParam alone. TestWithParam would bring in a second testing::Test
// beside the one the fixture already derives from.
class UpgradeStepTest : public RaceDataCenterEconomyTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UpgradeStepTest, BuysTheStepOrRefusesItWithTheNotEnoughMoneyNotices) {
  const StepCase& c = GetParam();
  Board& asset = AddBoard("Street", 4);
  asset.speed_upgrade_price = 50;
  asset.acc_upgrade_price = 60;
  asset.handle_upgrade_price = 70;
  // 4 is the maximum handed to AddBoard above, so the track is full before the center starts.
  if (c.way == StepCase::AtMaximum) asset.*c.bought = 4;
  // For the acceleration track at 60 this gives 59 coins one short, 60 for the exact price and
  // 1000 at the maximum. The 1000 rules out a lack of coins as the reason for that refusal.
  const int coins = c.way == StepCase::OneShort ? c.price - 1 : c.way == StepCase::Exact ? c.price : 1000;
  RaceDataCenter& dc = Started([&](RaceDataCenter& dc) { dc.coin = coins; });
  Board& board = *dc.boards[0];
  // The starting values come from the fixture, so the checks compare against them and not against
  // fixed numbers.
  const int boughtBefore = board.*c.bought, statBefore = board.*c.stat;

  (dc.*c.upgrade)();

  const std::string track = c.track;
  if (c.way == StepCase::Exact) {
    // Spending the exact price leaves 0 coins, so no upgrade notice appears between the coin
    // change and the spend report. One step out of 12 is also too few to change the board level,
    // so there is no rows push either.
    EXPECT_EQ(trace.lines(),
              Join({"onCoinChanged(0)", "onAnalytics_GoldSpend(upgrade_" + track + ", " + std::to_string(c.price) + ", 0)"},
                   kStepPushes));
    EXPECT_EQ(InfoLines(), (Lines{"💰 Coin thay đổi: 0", "[Analytics] Gold Spend - Item: upgrade_" + track +
                                                             ", Amount: " + std::to_string(c.price) + ", Remain: 0"}));
    EXPECT_EQ(dc.coin, 0);
    EXPECT_EQ(board.*c.bought, boughtBefore + 1);
    EXPECT_EQ(board.*c.stat, statBefore + c.gain);
  } else {
    // Both refusals raise the same two notices and touch neither coins nor board, so a full track
    // looks to the listeners just like a lack of money.
    EXPECT_EQ(trace.lines(), (Lines{"onNotify_NotEnoughMoney(" + track + ")", "_event_not_enough_money()"}));
    EXPECT_EQ(InfoLines(), (Lines{"[Notify] Not enough money to upgrade: " + track}));
    EXPECT_EQ(dc.coin, coins);
    EXPECT_EQ(board.*c.bought, boughtBefore);
    EXPECT_EQ(board.*c.stat, statBefore);
  }
}

// The fixture's boards gain 2 speed, 1 acceleration and 1 handling per step.
#define SKATE_TRACK(name, Fn, bought, stat, gain, price)                                              \
  StepCase{name, &RaceDataCenter::Fn, &Board::bought, &Board::stat, gain, price, StepCase::Exact},    \
      StepCase{name, &RaceDataCenter::Fn, &Board::bought, &Board::stat, gain, price, StepCase::OneShort}, \
      StepCase{name, &RaceDataCenter::Fn, &Board::bought, &Board::stat, gain, price, StepCase::AtMaximum}
// Each SKATE_TRACK expands to three comma-separated cases, one for each way, which makes nine
// tests. The gains and prices passed here must agree with the fixture's boards and with the prices
// the test body sets.
INSTANTIATE_TEST_SUITE_P(
    Tracks, UpgradeStepTest,
    ::testing::Values(SKATE_TRACK("speed", UpgradeSpeed, speed_current_rate, board_cur_speed, 2, 50),
                      SKATE_TRACK("acc", UpgradeAcc, acc_current_rate, board_cur_acc, 1, 60),
                      SKATE_TRACK("handle", UpgradeHandle, handle_current_rate, board_cur_handle, 1, 70)));
#undef SKATE_TRACK

TEST_F(RaceDataCenterEconomyTest, TheLastStepOfATrackIsStillAnnouncedBeforeItIsApplied) {
  Board& asset = AddBoard("Street", 4, 50);
  // One step short of the maximum of 4, so the single purchase below fills the track.
  asset.speed_current_rate = 3;
  asset.board_current_lvl = 1;  // 4 of 12 steps keep level 1 of 3
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 120; });
  // Keeps the latest speed stats pushed, since the trace shows their type but not their numbers.
  std::shared_ptr<BoardUpgradeStats> speed;
  dc.onBoardSpeedUpgradeChanged.Subscribe([&](std::shared_ptr<BoardUpgradeStats> s, bool) { speed = s; });

  dc.UpgradeSpeed();

  // 120 less 50 leaves 70, which covers the price of 50 on all three tracks. Speed is among the
  // notices because the coin change is handled while the track still stands at 3 of 4. The step is
  // applied after the spend report.
  EXPECT_EQ(trace.lines(), Join({"onCoinChanged(70)", "onNotify_CanUpgrade(speed)", "onNotify_CanUpgrade(acc)",
                                 "onNotify_CanUpgrade(handle)", "onAnalytics_GoldSpend(upgrade_speed, 50, 70)"},
                                kStepPushes));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Notify] Can upgrade: speed"));
  ASSERT_TRUE(speed);
  // The stats go out after the step has been applied, so they read 4 of 4 although the notice came
  // earlier.
  EXPECT_EQ(speed->current, 4);
  EXPECT_EQ(speed->max, 4);

  trace.Clear();
  dc.UpgradeSpeed();
  EXPECT_EQ(trace.lines(), (Lines{"onNotify_NotEnoughMoney(speed)", "_event_not_enough_money()"}))
      << "a full track is refused even with coins to spare";
  EXPECT_EQ(dc.coin, 70);
}

TEST_F(RaceDataCenterEconomyTest, WithoutASelectedBoardAStepDoesNothing) {
  AddBoard("Street");
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) {
    // The current board is set by the load. Switching the load off leaves the boards in the list
    // but none of them current.
    dc.enableSaveLoad = false;  // no load, so no current board
    dc.coin = 1000;
  });
  dc.UpgradeSpeed();
  dc.setCoin(900);
  // The single line comes from setCoin. UpgradeSpeed returned before comparing or spending coins,
  // without even a refusal notice, and the coin change skipped its upgrade check for lack of a
  // board to take prices from.
  EXPECT_EQ(trace.lines(), (Lines{"onCoinChanged(900)"})) << "and no upgrade notices";
  EXPECT_EQ(dc.boards[0]->speed_current_rate, 0);
}

// ---------------------------------------------------------------------------------------------
// Board level

struct LevelCase {
  const char* name;
  int speedMax, accMax, handleMax;
  int speedBought, accBought, handleBought;  // before the speed step bought by the test
  // The expected level is the steps bought, times maxLevel, divided by the sum of the three
  // maxima, rounded down.
  int maxLevel, levelBefore;
  int levelAfter;
  const char* recalcLine;  // nullptr: the level is left as it was, and no rows are pushed
};

TEST_F(RaceDataCenterEconomyTest, TheBoardLevelFollowsTheShareOfStepsBought) {
  // Counting the step bought by the test, the first case has 10 of 30 steps: 10 * 10 / 30 is 3.
  // The second has 8 of 30, which gives 2.67 and stays at level 2. In the third the maxima 2, -1
  // and -1 sum to 0, so there is no share to divide and level 7 stays. In the fourth 1 * 3 / 12
  // rounds down to 0, so level 3 drops.
  const LevelCase cases[] = {
      {"steps 4, 3, 3 of 10 each give level 3", 10, 10, 10, 3, 3, 3, 10, 2, 3, "[Level] Upgrade recalc: 10/30 → Level 3"},
      {"a share short of the next level keeps the level", 10, 10, 10, 1, 3, 3, 10, 2, 2, nullptr},
      {"maxima summing to 0 leave the level", 2, -1, -1, 0, 0, 0, 10, 7, 7, nullptr},
      {"a level above the steps falls back to them", 4, 4, 4, 0, 0, 0, 3, 3, 0, "[Level] Upgrade recalc: 1/12 → Level 0"},
  };
  AddBoard("Street");
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 1000; });
  // One board serves the four cases in turn. The loop therefore writes every count, maximum and
  // level that goes into the result, and nothing carries over from the case before.
  Board& board = *dc.current_board;
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    board.speed_max = c.speedMax;
    board.acc_max = c.accMax;
    board.handle_max = c.handleMax;
    board.speed_current_rate = c.speedBought;
    board.acc_current_rate = c.accBought;
    board.handle_current_rate = c.handleBought;
    board.board_max_lvl = c.maxLevel;
    board.board_current_lvl = c.levelBefore;
    trace.Clear();
    log.Clear();

    dc.UpgradeSpeed();

    EXPECT_EQ(board.board_current_lvl, c.levelAfter);
    const auto& lines = trace.lines();
    // Finds the first trace line that starts with the prefix; rfind with position 0 looks at the
    // start of the text alone. Comparing the returned iterators compares the order of the events.
    const auto at = [&](const std::string& prefix) {
      return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    if (c.recalcLine) {
      EXPECT_TRUE(log.Has(LogLevel::Info, c.recalcLine));
      EXPECT_EQ(trace.Of("onBoardsListChanged").size(), 1u);
      // The rows carry the new level before the details push, after the spend report.
      EXPECT_LT(at("onAnalytics_GoldSpend("), at("onBoardsListChanged("));
      EXPECT_LT(at("onBoardsListChanged("), at("onBoardDetailsChanged("));
      // A line that is missing yields end(), which lies after every real position and would
      // satisfy the comparison above. This check makes sure that the details push really took
      // place.
      EXPECT_NE(at("onBoardDetailsChanged("), lines.end());
    } else {
      EXPECT_TRUE(trace.Of("onBoardsListChanged").empty());
      // An unchanged level must leave no recalculation line at all, whatever numbers it might
      // carry.
      for (const auto& e : log.entries()) EXPECT_NE(e.text.rfind("[Level]", 0), 0u) << e.text;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Selection and the unlock chain

TEST_F(RaceDataCenterEconomyTest, SelectingABoardMarksItUnlockedAndPushesItWithoutRebuildingTheRows) {
  AddBoard("Street");
  AddBoard("Neon");
  RaceDataCenter& dc = Started();
  // Board 0 is current after the start, so selecting it again takes the early way out.
  dc.setBoard(0);
  EXPECT_TRUE(trace.lines().empty()) << "the current board is silent";

  dc.setBoard(1);
  // The pushes carry True here, while those after an upgrade step carry False. No
  // onBoardsListChanged is among them, so a list already on screen is not refreshed by a selection
  // alone.
  EXPECT_EQ(trace.lines(), (Lines{"onBoardDetailsChanged(BoardDetails, True)",
                                  "onBoardSpeedUpgradeChanged(BoardUpgradeStats, True)",
                                  "onBoardAccUpgradeChanged(BoardUpgradeStats, True)",
                                  "onBoardHandleUpgradeChanged(BoardUpgradeStats, True)", "onBoardPrefabChanged(none, True)",
                                  "onPlayerDataChanged(player(pause=True), True)", "onBoardDataChanged()"}));
  EXPECT_EQ(dc.board_index, 1);
  EXPECT_EQ(dc.current_board.get(), dc.boards[1].get());
  EXPECT_TRUE(dc.boards[1]->isUnlocked);
  // setBoard sets the board's own flag but leaves last_board_unlock_index alone. The chain test
  // below depends on these two being separate.
  EXPECT_EQ(dc.last_board_unlock_index, 0) << "selection does not move the chain";
}

TEST_F(RaceDataCenterEconomyTest, TheChainEventFollowsEveryStepOnceTheLastReachedBoardIsDone) {
  Board& street = AddBoard("Street", 2, 10);
  // With 1, 2 and 2 of 2 steps the board stands at 5 of 6, so one more speed step completes it.
  street.speed_current_rate = 1;
  street.acc_current_rate = street.handle_current_rate = 2;
  AddBoard("Neon", 2, 10);
  RaceDataCenter& dc = Started([](RaceDataCenter& dc) { dc.coin = 1000; });

  dc.UpgradeSpeed();  // the last step of the last reached board
  // Must be an ASSERT: calling back() on an empty list would be undefined behaviour.
  ASSERT_FALSE(trace.lines().empty());
  EXPECT_EQ(trace.lines().back(), "onCurrentBoardUpdateDone()");
  EXPECT_EQ(trace.Of("onCurrentBoardUpdateDone").size(), 1u);

  // Another board's steps still see the last reached board done.
  dc.setBoard(1);
  trace.Clear();
  dc.UpgradeAcc();
  dc.UpgradeHandle();
  // One event for each of Neon's two steps. A listener must expect repeats, since the event tells
  // of a state and not of the moment it was reached.
  EXPECT_EQ(trace.Of("onCurrentBoardUpdateDone").size(), 2u);

  // A refused step runs no check.
  dc.setBoard(0);
  // Street is full on each track, so the speed step is refused. The chain check runs after an
  // accepted step and is not reached here.
  trace.Clear();
  dc.UpgradeSpeed();
  EXPECT_TRUE(trace.Of("onCurrentBoardUpdateDone").empty());
}

TEST_F(RaceDataCenterEconomyTest, UnlockingTheNextBoardSelectsItPushesTheRowsAndStopsAtTheLastBoard) {
  AddBoard("Street");
  AddBoard("Neon");
  AddBoard("Thunder");
  RaceDataCenter& dc = Started();
  std::shared_ptr<BoardsData> rows;
  // Keeps the latest rows pushed so that their flags can be checked beside the order of events.
  dc.onBoardsListChanged.Subscribe([&](std::shared_ptr<BoardsData> d, bool) { rows = d; });

  dc.unlockNextBoard();

  // The first seven lines are those of a setBoard call. The rows follow, so they already show the
  // new board as unlocked and current, and the notice comes last, when a listener can read the
  // finished state.
  EXPECT_EQ(trace.lines(),
            (Lines{"onBoardDetailsChanged(BoardDetails, True)", "onBoardSpeedUpgradeChanged(BoardUpgradeStats, True)",
                   "onBoardAccUpgradeChanged(BoardUpgradeStats, True)",
                   "onBoardHandleUpgradeChanged(BoardUpgradeStats, True)", "onBoardPrefabChanged(none, True)",
                   "onPlayerDataChanged(player(pause=True), True)", "onBoardDataChanged()",
                   "onBoardsListChanged(BoardsData, False)", "onNotify_NewBoardUnlocked(1)"}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Notify] New board unlocked: index 1"));
  EXPECT_EQ(dc.last_board_unlock_index, 1);
  EXPECT_EQ(dc.board_index, 1);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->current, 1);
  ASSERT_EQ(rows->boards.size(), 3u);
  EXPECT_TRUE(rows->boards[1]->isUnlocked);
  // One call moves the chain by one board: Neon is open and Thunder is not.
  EXPECT_FALSE(rows->boards[2]->isUnlocked);

  dc.unlockNextBoard();
  EXPECT_EQ(dc.last_board_unlock_index, 2);
  trace.Clear();
  log.Clear();
  // Index 2 is the last of three boards, so this call has nowhere to go and returns without a push
  // or a log line.
  dc.unlockNextBoard();
  EXPECT_TRUE(trace.lines().empty()) << "at the last board";
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(dc.last_board_unlock_index, 2);
  EXPECT_EQ(dc.board_index, 2);
}

// ---------------------------------------------------------------------------------------------
// Coins

TEST_F(RaceDataCenterEconomyTest, CoinChangesAreAnnouncedReportedAndFollowedByTheUpgradeNotices) {
  // The three prices are spread so that the totals reached below, 120, 100 and 150, afford one,
  // one and two tracks.
  Board& asset = AddBoard("Street");
  asset.speed_upgrade_price = 100;
  asset.acc_upgrade_price = 150;
  asset.handle_upgrade_price = 300;
  RaceDataCenter& dc = Started();

  dc.AddCoin(120);
  // A negative amount goes the same way as a gain and is reported as an earning of -20. The result
  // of 100 equals the speed price, which is enough for the notice.
  dc.AddCoinWithSource(-20, "refund");
  // setCoin writes the total directly and makes no earning report, so its coin change is followed
  // at once by the notices.
  dc.setCoin(150);
  EXPECT_EQ(trace.lines(),
            (Lines{"onCoinChanged(120)", "onAnalytics_GoldEarn(level_win, 120, 120)", "onNotify_CanUpgrade(speed)",
                   "onCoinChanged(100)", "onAnalytics_GoldEarn(refund, -20, 100)", "onNotify_CanUpgrade(speed)",
                   "onCoinChanged(150)", "onNotify_CanUpgrade(speed)", "onNotify_CanUpgrade(acc)"}));
  EXPECT_EQ(InfoLines(),
            (Lines{"AddCoin", "💰 Coin thay đổi: 120", "[Analytics] Gold Earn - Source: level_win, Amount: 120, Remain: 120",
                   "[Notify] Can upgrade: speed", "AddCoin", "💰 Coin thay đổi: 100",
                   "[Analytics] Gold Earn - Source: refund, Amount: -20, Remain: 100", "[Notify] Can upgrade: speed",
                   "💰 Coin thay đổi: 150", "[Notify] Can upgrade: speed", "[Notify] Can upgrade: acc"}));

  dc.setCoin(-5);
  EXPECT_EQ(dc.coin, -5) << "no lower bound";
}

TEST_F(RaceDataCenterEconomyTest, BonusPickUpsAddTheirStepAndAResetAnnouncesZero) {
  AddBoard("Street");
  RaceDataCenter& dc = Started();
  // The step starts at 1, so three pick-ups give 3. With the step raised to 5 the next one gives
  // 8.
  for (int i = 0; i < 3; ++i) dc.AddBonusCoin();
  EXPECT_EQ(dc.bonus_coin, 3);
  dc.add_bonus_coin = 5;
  dc.AddBonusCoin();
  dc.resetBonusCoin();
  EXPECT_EQ(trace.lines(), (Lines{"onBonusCoinChanged(1)", "onBonusCoinChanged(2)", "onBonusCoinChanged(3)",
                                  "onBonusCoinChanged(8)", "onBonusCoinChanged(0)"}));
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), "AddBonusCoin");
  EXPECT_TRUE(log.Has(LogLevel::Info, "💰 Bonus Coin thay đổi: 8"));
}

TEST_F(RaceDataCenterEconomyTest, CoinsAndBonusCoinsStopAtTheIntLimits) {
  struct Case {
    const char* name;
    int coin, bonus, bonusStep;
    void (*change)(RaceDataCenter&);
    int coinAfter, bonusAfter;
  };
  // Each case starts at a limit or one away from it and steps beyond it. For instance, the maximum
  // less 1, plus 5, must end at the maximum: plain int arithmetic would overflow, which is
  // undefined for signed numbers. In the third case, taking away a price of -10 adds coins and
  // meets the same limit.
  const Case cases[] = {
      {"coins won past the top", kIntMax - 1, 0, 1, [](RaceDataCenter& dc) { dc.AddCoin(5); }, kIntMax, 0},
      {"coins taken past the bottom", kIntMin + 1, 0, 1, [](RaceDataCenter& dc) { dc.AddCoin(-5); }, kIntMin, 0},
      {"a step of a negative price", kIntMax, 0, 1, [](RaceDataCenter& dc) { dc.UpgradeSpeed(); }, kIntMax, 0},
      {"a bonus pick-up past the top", 0, kIntMax, 1, [](RaceDataCenter& dc) { dc.AddBonusCoin(); }, 0, kIntMax},
      {"a negative bonus step past the bottom", 0, kIntMin, -1, [](RaceDataCenter& dc) { dc.AddBonusCoin(); }, 0,
       kIntMin},
  };
  // A maximum of 100 steps leaves room on the speed track, so the upgrade case is not refused as
  // full.
  Board& asset = AddBoard("Street", 100);
  asset.speed_upgrade_price = -10;  // authored wrongly: a step then pays out
  RaceDataCenter& dc = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields are written directly, so each case starts from its own numbers without
    // announcements and without regard to what the previous case left.
    dc.coin = c.coin;
    dc.bonus_coin = c.bonus;
    dc.add_bonus_coin = c.bonusStep;
    c.change(dc);
    EXPECT_EQ(dc.coin, c.coinAfter);
    EXPECT_EQ(dc.bonus_coin, c.bonusAfter);
  }
  // The report gives the amount asked for, 5, although the limit let just 1 coin be added. Amount
  // and remaining total need not add up at the limit.
  EXPECT_TRUE(log.Has(LogLevel::Info, fmt::format("[Analytics] Gold Earn - Source: level_win, Amount: 5, Remain: {}", kIntMax)));
}

// The operations the node adapters and the scene's events reach by name.
TEST(RaceDataCenterEconomyMembers, AreReachableByName) {
  using testing::MemberKind;
  // Each row gives the class, the kind of member, its name and its parameter types, with an empty
  // text for none. Renaming a method or changing its parameters means changing its row here and
  // whatever reaches it by that name.
  const testing::NamedMember members[] = {
      {"RaceDataCenter", MemberKind::Method, "setCoin", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "AddCoin", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "AddCoinWithSource", "Int32, String"},
      {"RaceDataCenter", MemberKind::Method, "AddBonusCoin", ""},
      {"RaceDataCenter", MemberKind::Method, "resetBonusCoin", ""},
      {"RaceDataCenter", MemberKind::Method, "UpgradeSpeed", ""},
      {"RaceDataCenter", MemberKind::Method, "UpgradeAcc", ""},
      {"RaceDataCenter", MemberKind::Method, "UpgradeHandle", ""},
      {"RaceDataCenter", MemberKind::Method, "setBoard", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "unlockNextBoard", ""},
      {"RaceDataCenter", MemberKind::Method, "setCharactor", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "buyToUnlockCharactor", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "OnBuyToUnlockCharactorDone", ""},
      {"RaceDataCenter", MemberKind::Method, "watchAdsToUnlockCharactor", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "OnAdsToUnlockCharactorDone", ""},
      {"RaceDataCenter", MemberKind::Method, "watchAdsToAddClear", ""},
      {"RaceDataCenter", MemberKind::Method, "onAdsToAddClearDone", ""},
      {"RaceDataCenter", MemberKind::Method, "ClearStage", ""},
  };
  for (const auto& m : members) testing::ExpectReachableByName(m);
}

}  // namespace
}  // namespace skate
