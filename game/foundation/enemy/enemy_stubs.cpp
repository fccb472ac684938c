/*
 * Registers the two placeholder enemy behaviours, so that their headers need no source each.
 */
#include "engine/reflect/type_builder.h"
#include "game/foundation/enemy/enemy_ai.h"
#include "game/foundation/enemy/enemy_spawner.h"

namespace skate {

SKATE_REGISTER_TYPE(EnemyAI)
SKATE_REGISTER_TYPE(EnemySpawner)

}  // namespace skate
