#include "game/presentation/settings_ui_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void settings_ui_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("isMusic", &Data::isMusic);
  t.Field("isSound", &Data::isSound);
  t.Field("isHaptic", &Data::isHaptic);
}

void settings_ui_controller::Bind(engine::TypeBuilder<settings_ui_controller>& t) {
  t.Field("_default", &settings_ui_controller::_default);
}

SKATE_REGISTER_TYPE(settings_ui_controller)
SKATE_REGISTER_TYPE_NAMED(settings_ui_controller::Data, "settings_ui_controller::Data")

}  // namespace skate
