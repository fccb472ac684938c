#include "game/presentation/nitro_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void nitro_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("nitro_count", &Data::nitro_count);
  t.Field("current_level", &Data::current_level);
}

SKATE_REGISTER_TYPE(nitro_controller)
SKATE_REGISTER_TYPE_NAMED(nitro_controller::Data, "nitro_controller::Data")

}  // namespace skate
