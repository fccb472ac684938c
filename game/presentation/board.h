#pragma once
// A skateboard: authored data asset with its display name, level stars, model and picture, and three
// upgrade tracks (speed, acceleration, handling). Each track has a stat scale, a current stat, the
// stat one bought step adds, the number of steps on sale, the steps bought and the price of a step.
//
// The race data center works on a private copy of every board and keeps eight of its fields in the
// saved game (those registered as saved); the garage screens never read a board, only the records
// it builds (ToDetails and the three upgrade-track records). Stats are in the racer mover's units:
// the current speed, acceleration and handling become the racer's baseSpeed, acceleration and handle.

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/presentation/board_details.h"
#include "game/presentation/board_upgrade_stats.h"

namespace skate {

class Board : public engine::DataAsset {
  SKATE_TYPE(Board, engine::DataAsset)

 public:
  // Details. `name` is the name the player reads, apart from the asset's own object name (which this
  // member hides on Board: reach that one through engine::Object).
  std::string name;
  int board_max_lvl = 0;      // level stars: the top of the board's level scale
  int board_current_lvl = 0;  // saved; 0..board_max_lvl, follows the steps bought
  bool isUnlocked = false;    // saved; the board may be selected
  engine::Ref<engine::Template> board_prefab;     // model for the garage and the racers
  engine::Ref<engine::Sprite> board_thumbnail;    // picture of the board list row

  // Speed.
  int board_max_speed = 200;  // top of the details panel's speed scale
  int board_cur_speed = 0;    // saved; the racer's base speed
  int board_upgrade_speed_value = 0;  // added to board_cur_speed by each bought step
  int speed_max = 0;          // steps on sale
  int speed_current_rate = 0; // saved; steps bought
  int speed_upgrade_price = 0;  // coins per step

  // Acceleration.
  int board_max_acc = 50;
  int board_cur_acc = 0;  // saved; the racer's acceleration
  int board_upgrade_acc_value = 0;
  int acc_max = 0;
  int acc_current_rate = 0;  // saved
  int acc_upgrade_price = 0;

  // Handling.
  int board_max_handle = 30;
  int board_cur_handle = 0;  // saved; the racer's handle
  int board_upgrade_handle_value = 0;
  int handle_max = 0;
  int handle_current_rate = 0;  // saved
  int handle_upgrade_price = 0;

  // New records from the board as it is now; the board itself is not changed.
  std::shared_ptr<BoardDetails> ToDetails() const;
  std::shared_ptr<BoardUpgradeStats> ToBoardSpeedUpgradeStats() const;
  std::shared_ptr<BoardUpgradeStats> ToBoardAccUpgradeStats() const;
  std::shared_ptr<BoardUpgradeStats> ToBoardHandleUpgradeStats() const;
  // Every track has exactly all its steps bought (a track past its maximum, through an edited save,
  // is not done).
  bool isDone() const;

  static void Bind(engine::TypeBuilder<Board>& t);
};

}  // namespace skate
