/*
 * Makes the empty marker type known to the engine's type registry.
 */
#include "game/presentation/unlock_booster_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_REGISTER_TYPE(unlock_booster_controller)

}  // namespace skate
