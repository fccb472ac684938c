/*
 * Registers the look speed binder's component field, getter event and parameter names.
 */
#include "game/race/binders/zivo_look_speed_binder.h"

namespace skate {

void ZIVOLookspeedBinder::Bind(engine::TypeBuilder<ZIVOLookspeedBinder>& t) { BindMembers(t, "Cube_ZIVOLook", "OnGet_speed", "p_speed"); }

SKATE_REGISTER_TYPE(ZIVOLookspeedBinder)

}  // namespace skate
