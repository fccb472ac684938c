/*
 * Registers the component and its one setting, the colour, with the reflection system.
 */
#include "game/race/demos/runner/collider_visualizer.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void ColliderVisualizer::Bind(engine::TypeBuilder<ColliderVisualizer>& t) { t.Field("color", &Self::color); }

SKATE_REGISTER_TYPE(ColliderVisualizer)

}  // namespace skate
