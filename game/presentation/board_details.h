#pragma once
// The selected board as the garage's details panel shows it: name, level stars, the three stat
// scales with their current values and the gain of one upgrade step on each. Built fresh from the
// board for every push or pull (Board::ToDetails); the defaults are those of a record no board filled.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

class BoardDetails : public engine::Record {
  SKATE_TYPE(BoardDetails, engine::Record)

 public:
  std::string board_name = "Default Board";
  int board_max_rate = 3;  // level stars
  int board_rate = 0;      // stars lit
  int board_max_speed = 150;
  int board_max_acc = 80;
  int board_max_handle = 30;
  int board_cur_speed = 80;
  int board_cur_acc = 16;
  int board_cur_handle = 7;
  int board_upgrade_speed_value = 1;
  int board_upgrade_acc_value = 1;
  int board_upgrade_handle_value = 1;

  static void Bind(engine::TypeBuilder<BoardDetails>& t);
};

}  // namespace skate
