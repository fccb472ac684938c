/*
 * Registers PlayerController with the reflection system and adds no behaviour.
 */
#include "game/race/demos/runner/player_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_REGISTER_TYPE(PlayerController)

}  // namespace skate
