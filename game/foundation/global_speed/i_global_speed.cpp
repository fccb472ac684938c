/*
 * Registers the IGlobalSpeed interface with the engine's reflection system.
 */
#include "game/foundation/global_speed/i_global_speed.h"

#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_REGISTER_INTERFACE(IGlobalSpeed)

}  // namespace skate
