/*
 * Registers the IUpdateStats interface with the reflection system and does nothing else.
 */
#include "game/foundation/data_controller/i_update_stats.h"

#include "engine/reflect/type_builder.h"

SKATE_REGISTER_INTERFACE(IUpdateStats)
