#include "game/race/level_manager.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void LevelManager::Data::Bind(engine::TypeBuilder<Data>& t) { t.Field("cur_lvl", &Data::cur_lvl); }

void LevelManager::Bind(engine::TypeBuilder<LevelManager>& t) { t.Field("_default", &LevelManager::_default); }

SKATE_REGISTER_TYPE(LevelManager)
SKATE_REGISTER_TYPE_NAMED(LevelManager::Data, "LevelManager::Data")

}  // namespace skate
