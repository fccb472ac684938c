#include "game/presentation/vibrate_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void VibrateController::Bind(engine::TypeBuilder<VibrateController>& t) {
  t.Field("enableVibration", &VibrateController::enableVibration);
}

SKATE_REGISTER_TYPE(VibrateController)

}  // namespace skate
