/*
 * Exposes the slow-down percent to reflection, so each obstacle can carry its own.
 */
#include "game/race/hazards/de_buff.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void DeBuff::Bind(engine::TypeBuilder<DeBuff>& t) { t.Field("percent", &DeBuff::percent); }

SKATE_REGISTER_TYPE(DeBuff)

}  // namespace skate
