/*
 * Registers the IPoolInit interface with the reflection system.
 */
#include "game/foundation/pool/i_pool_init.h"

#include "engine/reflect/type_builder.h"

SKATE_REGISTER_INTERFACE(IPoolInit)
