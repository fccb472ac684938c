#include "game/presentation/you_earned_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void you_earned_controller::Data::Bind(engine::TypeBuilder<Data>& t) { t.Field("bonus_coin", &Data::bonus_coin); }

void you_earned_controller::Bind(engine::TypeBuilder<you_earned_controller>& t) {
  t.Field("_default", &you_earned_controller::_default);
}

SKATE_REGISTER_TYPE(you_earned_controller)
SKATE_REGISTER_TYPE_NAMED(you_earned_controller::Data, "you_earned_controller::Data")

}  // namespace skate
