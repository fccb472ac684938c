#include "game/presentation/leaderboard_item_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void leaderboard_item_controller::ItemData::Bind(engine::TypeBuilder<ItemData>& t) {
  t.Field("rank", &ItemData::rank);
  t.Field("name", &ItemData::name);
  t.Field("isClaimed", &ItemData::isClaimed);
  t.Field("isPlayer", &ItemData::isPlayer);
  t.Field("bonus", &ItemData::bonus);
}

SKATE_REGISTER_TYPE(leaderboard_item_controller)
SKATE_REGISTER_TYPE_NAMED(leaderboard_item_controller::ItemData, "leaderboard_item_controller::ItemData")

}  // namespace skate
