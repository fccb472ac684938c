/*
 * Registers the position binder and logs each completed GetAll.
 */
#include "game/race/binders/transform_position_binder.h"

namespace skate {

// Runs after the listeners, and not at all when no transform was found.
void TransformpositionBinder::AfterGet() {
  engine::Log::Info("[TransformpositionBinder] GetAll invoked, position listeners: " + std::to_string(onGet.Count()),
                    this);
}

void TransformpositionBinder::Bind(engine::TypeBuilder<TransformpositionBinder>& t) {
  BindMembers(t, "Cube_Transform", "OnGet_position", "p_position");
}

SKATE_REGISTER_TYPE(TransformpositionBinder)

}  // namespace skate
