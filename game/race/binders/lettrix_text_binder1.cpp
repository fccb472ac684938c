/*
 * Registers a second text binder type, with the same three names as LettrixtextBinder.
 */
#include "game/race/binders/lettrix_text_binder1.h"

namespace skate {

void LettrixtextBinder1::Bind(engine::TypeBuilder<LettrixtextBinder1>& t) { BindMembers(t, "Text__Lettra__Lettrix", "OnGet_text", "p_text"); }

SKATE_REGISTER_TYPE(LettrixtextBinder1)

}  // namespace skate
