/*
 * Registers the DisplayLayer enum and its three value names for reflection.
 */
#include "game/foundation/pool/display_layer.h"

#include "engine/reflect/type_builder.h"

SKATE_DEFINE_ENUM(DisplayLayer, UI_Back, MainObject, UI_Front)
