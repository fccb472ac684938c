/*
 * Registers RectMask2D with the reflection system; the class adds no behaviour itself.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/reflect/type_builder.h"

namespace engine {
SKATE_REGISTER_TYPE(RectMask2D)
}  // namespace engine
