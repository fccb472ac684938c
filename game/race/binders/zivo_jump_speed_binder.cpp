/*
 * Registers the jump speed binder's component field, getter event and parameter names.
 */
#include "game/race/binders/zivo_jump_speed_binder.h"

namespace skate {

void ZIVOJumpspeedBinder::Bind(engine::TypeBuilder<ZIVOJumpspeedBinder>& t) { BindMembers(t, "Cube_ZIVOJump", "OnGet_speed", "p_speed"); }

SKATE_REGISTER_TYPE(ZIVOJumpspeedBinder)

}  // namespace skate
