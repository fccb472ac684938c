// The board's records for the garage screens, its done test, and the character's row.

#include <gtest/gtest.h>

#include "game/presentation/board.h"
#include "game/presentation/boards_data.h"
#include "game/presentation/charactor.h"

namespace skate {
namespace {

// Checks how a board's fields are copied into the records that show its details and upgrade
// tracks, when a board counts as done, and how a character becomes a row. FillSample gives the
// fields mostly different values, so that a copy from the wrong field shows up as a wrong number.
// The other tests start from default objects, either to pin the defaults themselves or to change
// just the fields that a case needs.
void FillSample(Board& b) {
  b.name = "Neon Cruiser";
  b.board_max_lvl = 4;
  b.board_current_lvl = 2;
  b.board_max_speed = 120;
  b.board_cur_speed = 92;
  b.board_upgrade_speed_value = 2;
  b.speed_max = 6;
  b.speed_current_rate = 2;
  b.speed_upgrade_price = 120;
  b.board_max_acc = 30;
  b.board_cur_acc = 19;
  b.board_upgrade_acc_value = 1;
  b.acc_max = 5;
  b.acc_current_rate = 1;
  b.acc_upgrade_price = 100;
  b.board_max_handle = 15;
  b.board_cur_handle = 7;
  b.board_upgrade_handle_value = 3;
  // Zero here differs from the default max of 10 in BoardUpgradeStats, so a conversion that left
  // the default in place would be noticed.
  b.handle_max = 0;
  b.handle_current_rate = 0;
  b.handle_upgrade_price = 90;
}

TEST(BoardRecords, DetailsAndTracksCopyTheBoardAndLeaveItUnchanged) {
  Board b;
  FillSample(b);
  auto d = b.ToDetails();
  EXPECT_EQ(d->board_name, "Neon Cruiser");
  // The fields are compared as one list, so both lists must keep the same order: the two rates,
  // three maxima, three current values, then three upgrade steps.
  EXPECT_EQ((std::vector<int>{d->board_max_rate, d->board_rate, d->board_max_speed, d->board_max_acc,
                              d->board_max_handle, d->board_cur_speed, d->board_cur_acc, d->board_cur_handle,
                              d->board_upgrade_speed_value, d->board_upgrade_acc_value, d->board_upgrade_handle_value}),
            (std::vector<int>{4, 2, 120, 30, 15, 92, 19, 7, 2, 1, 3}));

  struct Track {
    std::shared_ptr<BoardUpgradeStats> stats;
    int max, current, price;
  };
  const Track tracks[] = {{b.ToBoardSpeedUpgradeStats(), 6, 2, 120},
                          {b.ToBoardAccUpgradeStats(), 5, 1, 100},
                          // A track with no steps on sale reads 0, not the record's default of 10.
                          {b.ToBoardHandleUpgradeStats(), 0, 0, 90}};
  for (const Track& t : tracks) {
    EXPECT_EQ(t.stats->max, t.max);
    EXPECT_EQ(t.stats->current, t.current);
    EXPECT_EQ(t.stats->upgradePrice, t.price);
  }
  // The first record is still held by d, so a second one cannot reuse its address and the
  // comparison shows that nothing is cached.
  EXPECT_NE(b.ToDetails(), d) << "a new record each time";
  // The conversions only read the board: its speed rate is still the 2 that FillSample set.
  EXPECT_EQ(b.speed_current_rate, 2);
}

TEST(BoardRecords, NewRecordsHoldTheirDefaults) {
  BoardDetails d;
  EXPECT_EQ(d.board_name, "Default Board");
  EXPECT_EQ((std::vector<int>{d.board_max_rate, d.board_rate, d.board_max_speed, d.board_max_acc, d.board_max_handle,
                              d.board_cur_speed, d.board_cur_acc, d.board_cur_handle, d.board_upgrade_speed_value,
                              d.board_upgrade_acc_value, d.board_upgrade_handle_value}),
            (std::vector<int>{3, 0, 150, 80, 30, 80, 16, 7, 1, 1, 1}));
  BoardUpgradeStats s;
  EXPECT_EQ(s.max, 10);
  EXPECT_EQ(s.current, 0);
  EXPECT_EQ(s.upgradePrice, 30);
  BoardsData list;
  EXPECT_TRUE(list.boards.empty());
}

TEST(BoardRecords, ABoardIsDoneOnlyWithEveryTrackExactlyFull) {
  struct Case {
    int speed, acc, handle;
    bool done;
  };
  // One track short of 10 keeps the board unfinished, and so does one past it: 11 of 10 is not
  // done, because the rule is equality and not "at least".
  const Case cases[] = {{9, 9, 9, false}, {10, 10, 9, false}, {10, 10, 10, true}, {11, 10, 10, false}};
  for (const Case& c : cases) {
    Board b;
    b.speed_max = b.acc_max = b.handle_max = 10;
    b.speed_current_rate = c.speed;
    b.acc_current_rate = c.acc;
    b.handle_current_rate = c.handle;
    EXPECT_EQ(b.isDone(), c.done) << c.speed << "/" << c.acc << "/" << c.handle;
  }
  // Every maximum and every current rate of a new board is equal, so the equality rule holds
  // without any purchase.
  EXPECT_TRUE(Board().isDone()) << "a board with no steps on sale has nothing left to buy";
}

TEST(CharactorRecords, TheRowCopiesTheGivenCharacterNotTheCaller) {
  Charactor c;
  c.isAds = true;
  c.price = 500;
  c.ad_count = 1;
  c.max_ad_count = 3;
  c.clear_count = 2;
  c.max_clear_count = 4;
  c.isUnlocked = true;
  // The caller keeps its default values, so 500, 1, 3, 2 and 4 can reach the row only from the
  // character passed to Convert.
  const Charactor caller;
  charactor_cell::CharactorContactInfo row = caller.Convert(&c);
  EXPECT_TRUE(row.isAds);
  EXPECT_EQ((std::vector<int>{row.price, row.ad_count, row.max_ad_count, row.clear_count, row.max_clear_count}),
            (std::vector<int>{500, 1, 3, 2, 4}));
  EXPECT_TRUE(row.isUnlocked);
}

}  // namespace
}  // namespace skate
