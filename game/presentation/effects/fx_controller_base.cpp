/*
 * Registers the fade and instant switches and the on state once, on the abstract base; the virtual
 * calls reach whichever group sits behind it.
 */
#include "game/presentation/effects/fx_controller_base.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void FXControllerBase::Bind(engine::TypeBuilder<FXControllerBase>& t) {
  t.Method("FadeIn", &FXControllerBase::FadeIn);
  t.Method("FadeOut", &FXControllerBase::FadeOut);
  t.Method("TurnOnInstant", &FXControllerBase::TurnOnInstant);
  t.Method("TurnOffInstant", &FXControllerBase::TurnOffInstant);
  t.Property("IsOn", &FXControllerBase::IsOn);
}

SKATE_REGISTER_TYPE(FXControllerBase)

}  // namespace skate
