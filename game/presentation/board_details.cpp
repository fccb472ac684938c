/*
 * Registers the details panel's record with the type builder, each field under its member name,
 * and adds no behaviour of its own.
 */
#include "game/presentation/board_details.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void BoardDetails::Bind(engine::TypeBuilder<BoardDetails>& t) {
  // The header belongs to this first field alone; the fields bound after it carry none, so moving
  // this line would move the heading with it.
  t.Field("board_name", &BoardDetails::board_name).Header("Board Stats");
  t.Field("board_max_rate", &BoardDetails::board_max_rate);
  t.Field("board_rate", &BoardDetails::board_rate);
  t.Field("board_max_speed", &BoardDetails::board_max_speed);
  t.Field("board_max_acc", &BoardDetails::board_max_acc);
  t.Field("board_max_handle", &BoardDetails::board_max_handle);
  t.Field("board_cur_speed", &BoardDetails::board_cur_speed);
  t.Field("board_cur_acc", &BoardDetails::board_cur_acc);
  t.Field("board_cur_handle", &BoardDetails::board_cur_handle);
  t.Field("board_upgrade_speed_value", &BoardDetails::board_upgrade_speed_value);
  t.Field("board_upgrade_acc_value", &BoardDetails::board_upgrade_acc_value);
  t.Field("board_upgrade_handle_value", &BoardDetails::board_upgrade_handle_value);
}

SKATE_REGISTER_TYPE(BoardDetails)

}  // namespace skate
