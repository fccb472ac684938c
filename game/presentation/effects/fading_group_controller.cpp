/*
 * Turns on and off requests into single fades: the flag is flipped before the fade starts, so a
 * repeated request in the same direction leaves the running fade alone.
 */
#include "game/presentation/effects/fading_group_controller.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void FadingGroupController::FadeIn() {
  if (IsOn()) return;
  SetIsOn(true);
  StartFade(1);
}

void FadingGroupController::FadeOut() {
  if (!IsOn()) return;
  SetIsOn(false);
  StartFade(0);
}

// A set handle alone does not count, as it can outlast its routine.
bool FadingGroupController::IsFading() const {
  return fadeCoroutine && world().routines().IsRunning(fadeCoroutine);
}

void FadingGroupController::StartFade(float targetMultiplier) {
  if (fadeCoroutine) StopRoutine(fadeCoroutine);
  fadeCoroutine = {};
  fadeCoroutine = StartRoutine(Fade(targetMultiplier));
}

void FadingGroupController::Bind(engine::TypeBuilder<FadingGroupController>& t) {
  t.Field("isOn", &FadingGroupController::isOn).Private();
}

SKATE_REGISTER_TYPE(FadingGroupController)

}  // namespace skate
