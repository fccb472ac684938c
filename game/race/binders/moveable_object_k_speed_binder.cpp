/*
 * Registers the binder of k_speed with its component field, getter event and parameter names.
 */
#include "game/race/binders/moveable_object_k_speed_binder.h"

namespace skate {

void MoveableObjectk_speedBinder::Bind(engine::TypeBuilder<MoveableObjectk_speedBinder>& t) { BindMembers(t, "Player_MoveableObject", "OnGet_k_speed", "p_k_speed"); }

SKATE_REGISTER_TYPE(MoveableObjectk_speedBinder)

}  // namespace skate
