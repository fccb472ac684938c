/*
 * Exposes the highlight relay to the type registry; its WiredEvent is bound with Field, unlike the
 * Callback members elsewhere, which use Event.
 */
#include "game/presentation/garage/skateboard_highligh_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void skateboard_highligh_controller::Bind(engine::TypeBuilder<skateboard_highligh_controller>& t) {
  t.Field("highlight", &skateboard_highligh_controller::highlight);
  t.Method("Highlight", &skateboard_highligh_controller::Highlight);
}

SKATE_REGISTER_TYPE(skateboard_highligh_controller)

}  // namespace skate
