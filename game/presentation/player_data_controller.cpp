#include "game/presentation/player_data_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void player_data_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("base_speed", &Data::base_speed);
  t.Field("acc", &Data::acc);
  t.Field("handle", &Data::handle);
  t.Field("player_prefab", &Data::player_prefab);
  t.Field("board_prefab", &Data::board_prefab);
  t.Field("is_pause", &Data::is_pause);
}

void player_data_controller::Bind(engine::TypeBuilder<player_data_controller>& t) {
  t.Field("_default", &player_data_controller::_default);
}

SKATE_REGISTER_TYPE(player_data_controller)
SKATE_REGISTER_TYPE_NAMED(player_data_controller::Data, "player_data_controller::Data")

}  // namespace skate
