/*
 * Registers the binder type and hands BindMembers the three names it binds under.
 */
#include "game/race/binders/zivo_move_speed_binder.h"

namespace skate {

void ZIVOMovespeedBinder::Bind(engine::TypeBuilder<ZIVOMovespeedBinder>& t) { BindMembers(t, "Cube_ZIVOMove", "OnGet_speed", "p_speed"); }

SKATE_REGISTER_TYPE(ZIVOMovespeedBinder)

}  // namespace skate
