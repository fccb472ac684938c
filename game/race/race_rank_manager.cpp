#include "game/race/race_rank_manager.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void RaceRankManager::Bind(engine::TypeBuilder<RaceRankManager>& t) {
  t.Field("racers", &RaceRankManager::racers);
  t.Field("updateInterval", &RaceRankManager::updateInterval);
  t.Field("timer", &RaceRankManager::timer).Private();
}

SKATE_REGISTER_TYPE(RaceRankManager)

}  // namespace skate
