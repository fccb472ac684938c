/*
 * Fades one of two side effects in according to the sign of the drift value and fades both out at
 * the end. Empty references are skipped.
 */
#include "game/race/effects/drift_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

namespace {
void FadeIn(const engine::Ref<FXControllerBase>& fx) {
  if (fx) fx->FadeIn();
}
void FadeOut(const engine::Ref<FXControllerBase>& fx) {
  if (fx) fx->FadeOut();
}
}  // namespace

void DriftController::startDrift(float value) {
  const ZIVOMoveWithAccelerationRB* m = mover.get();
  // Checked only when a drift starts; an effect already showing is not faded out here if the racer
  // is airborne or boosting.
  if (!m || !m->IsGrounded() || m->IsBoosting()) return;
  if (value > 0) {
    FadeOut(right);
    FadeIn(left);
  } else if (value < 0) {
    FadeOut(left);
    FadeIn(right);
  }
}

void DriftController::stopDrift() {
  FadeOut(left);
  FadeOut(right);
}

void DriftController::Bind(engine::TypeBuilder<DriftController>& t) {
  t.Field("left", &Self::left);
  t.Field("right", &Self::right);
  t.Field("mover", &Self::mover);
  t.Method("startDrift", &Self::startDrift, {"value"});
  t.Method("stopDrift", &Self::stopDrift);
}

SKATE_REGISTER_TYPE(DriftController)

}  // namespace skate
