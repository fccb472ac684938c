#include "game/presentation/effects/fx_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void FXController::OnEnable() {
  StopWait();
  delayRoutine = StartRoutine(DelayDepawn());
}

void FXController::OnDisable() { StopWait(); }

void FXController::StopWait() {
  if (delayRoutine) StopRoutine(delayRoutine);
  delayRoutine = {};
}

engine::Routine FXController::DelayDepawn() {
  co_await engine::Seconds(delay);
  engine::SceneObject& self = sceneObject();
  if (autoHide) self.SetActive(false);
  // Cleared before the report: a listener may take the effect straight back out of its pool, and
  // the new wait that its enable starts must keep its handle.
  delayRoutine = {};
  OnDepawn(&self);
}

void FXController::Bind(engine::TypeBuilder<FXController>& t) {
  t.Field("delay", &Self::delay);
  t.Field("autoHide", &Self::autoHide);
  t.Event("OnDepawn", &Self::OnDepawn);
}

SKATE_REGISTER_TYPE(FXController)

}  // namespace skate
