/*
 * Registers LevelGenerator with the reflection system and adds no behaviour.
 */
#include "game/race/demos/runner/level_generator.h"

#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_REGISTER_TYPE(LevelGenerator)

}  // namespace skate
