/*
 * Registers the probe type and binds its level field for access by name.
 */
#include "tests/game/presentation/model_probe.h"

#include "engine/reflect/type_builder.h"

namespace skate::testing {

void ModelProbe::Bind(engine::TypeBuilder<ModelProbe>& t) { t.Field("level", &ModelProbe::level); }

SKATE_REGISTER_TYPE(ModelProbe)

}  // namespace skate::testing
