/*
 * Registers the label text binder under the names its data uses.
 */
#include "game/race/binders/lettrix_text_binder.h"

namespace skate {

void LettrixtextBinder::Bind(engine::TypeBuilder<LettrixtextBinder>& t) { BindMembers(t, "Text__Lettra__Lettrix", "OnGet_text", "p_text"); }

SKATE_REGISTER_TYPE(LettrixtextBinder)

}  // namespace skate
