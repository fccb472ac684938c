/*
 * Registers the IUpdateStats interface, declared outside any namespace, with the reflection
 * system.
 */
#include "game/foundation/stats/i_update_stats.h"

#include "engine/reflect/type_builder.h"

SKATE_REGISTER_INTERFACE(IUpdateStats)
