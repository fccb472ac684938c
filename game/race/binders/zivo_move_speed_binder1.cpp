/*
 * Registers a second binder type under the same three names as ZIVOMovespeedBinder.
 */
#include "game/race/binders/zivo_move_speed_binder1.h"

namespace skate {

void ZIVOMovespeedBinder1::Bind(engine::TypeBuilder<ZIVOMovespeedBinder1>& t) { BindMembers(t, "Cube_ZIVOMove", "OnGet_speed", "p_speed"); }

SKATE_REGISTER_TYPE(ZIVOMovespeedBinder1)

}  // namespace skate
