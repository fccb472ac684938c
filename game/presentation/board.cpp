/*
 * Turns a board's fields into separate records for display and upgrading, and registers the fields
 * and methods with the type system. The conversions only read the board and allocate a new record
 * per call, so a record does not follow later changes and has to be requested again after a
 * purchase. The three upgrade conversions share one helper and differ only in the track they read.
 */
#include "game/presentation/board.h"

#include "engine/core/assets.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

// All three parameters are ints, so a swapped order would compile unnoticed: steps on sale, steps
// bought, price.
std::shared_ptr<BoardUpgradeStats> Track(int max, int current, int price) {
  auto stats = std::make_shared<BoardUpgradeStats>();
  stats->max = max;
  stats->current = current;
  stats->upgradePrice = price;
  return stats;
}

}  // namespace

// The level fields change name on the way: board_max_lvl becomes board_max_rate and
// board_current_lvl becomes board_rate. Step counts and prices are not included; they travel in
// the upgrade records.
std::shared_ptr<BoardDetails> Board::ToDetails() const {
  auto d = std::make_shared<BoardDetails>();
  d->board_name = name;
  d->board_max_rate = board_max_lvl;
  d->board_rate = board_current_lvl;
  d->board_max_speed = board_max_speed;
  d->board_max_acc = board_max_acc;
  d->board_max_handle = board_max_handle;
  d->board_cur_speed = board_cur_speed;
  d->board_cur_acc = board_cur_acc;
  d->board_cur_handle = board_cur_handle;
  d->board_upgrade_speed_value = board_upgrade_speed_value;
  d->board_upgrade_acc_value = board_upgrade_acc_value;
  d->board_upgrade_handle_value = board_upgrade_handle_value;
  return d;
}

// Passes step counts, not the stat scale: speed_max 5 with 2 bought at price 100 gives max 5,
// current 2, upgradePrice 100, whatever board_max_speed is.
std::shared_ptr<BoardUpgradeStats> Board::ToBoardSpeedUpgradeStats() const {
  return Track(speed_max, speed_current_rate, speed_upgrade_price);
}
std::shared_ptr<BoardUpgradeStats> Board::ToBoardAccUpgradeStats() const {
  return Track(acc_max, acc_current_rate, acc_upgrade_price);
}
std::shared_ptr<BoardUpgradeStats> Board::ToBoardHandleUpgradeStats() const {
  return Track(handle_max, handle_current_rate, handle_upgrade_price);
}

// Tracks at 5 of 5, 3 of 3 and 2 of 3 give false. A track with no steps on sale counts as
// complete, since 0 equals 0.
bool Board::isDone() const {
  return speed_current_rate == speed_max && acc_current_rate == acc_max && handle_current_rate == handle_max;
}

// For each track both the current stat and the steps bought are marked as saved, because nothing
// here derives one from the other; the two must be changed together.
void Board::Bind(engine::TypeBuilder<Board>& t) {
  t.Attr("CreateAssetMenu", engine::Value("Game/Board")).Attr("CreateAssetFileName", engine::Value("Board"));
  t.Field("name", &Board::name).Header("Details");
  t.Field("board_max_lvl", &Board::board_max_lvl);
  t.Field("board_current_lvl", &Board::board_current_lvl).Saved();
  t.Field("isUnlocked", &Board::isUnlocked).Saved();
  t.Field("board_prefab", &Board::board_prefab);
  t.Field("board_thumbnail", &Board::board_thumbnail);
  t.Field("board_max_speed", &Board::board_max_speed).Header("Speed");
  t.Field("board_cur_speed", &Board::board_cur_speed).Saved();
  t.Field("board_upgrade_speed_value", &Board::board_upgrade_speed_value);
  t.Field("speed_max", &Board::speed_max);
  t.Field("speed_current_rate", &Board::speed_current_rate).Saved();
  t.Field("speed_upgrade_price", &Board::speed_upgrade_price);
  t.Field("board_max_acc", &Board::board_max_acc).Header("Acceleration");
  t.Field("board_cur_acc", &Board::board_cur_acc).Saved();
  t.Field("board_upgrade_acc_value", &Board::board_upgrade_acc_value);
  t.Field("acc_max", &Board::acc_max);
  t.Field("acc_current_rate", &Board::acc_current_rate).Saved();
  t.Field("acc_upgrade_price", &Board::acc_upgrade_price);
  t.Field("board_max_handle", &Board::board_max_handle).Header("Handling");
  t.Field("board_cur_handle", &Board::board_cur_handle).Saved();
  t.Field("board_upgrade_handle_value", &Board::board_upgrade_handle_value);
  t.Field("handle_max", &Board::handle_max);
  t.Field("handle_current_rate", &Board::handle_current_rate).Saved();
  t.Field("handle_upgrade_price", &Board::handle_upgrade_price);
  t.Method("ToDetails", &Board::ToDetails);
  t.Method("ToBoardSpeedUpgradeStats", &Board::ToBoardSpeedUpgradeStats);
  t.Method("ToBoardAccUpgradeStats", &Board::ToBoardAccUpgradeStats);
  t.Method("ToBoardHandleUpgradeStats", &Board::ToBoardHandleUpgradeStats);
  t.Method("isDone", &Board::isDone);
}

SKATE_REGISTER_TYPE(Board)

}  // namespace skate
