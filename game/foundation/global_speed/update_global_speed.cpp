/*
 * Writes an announced speed straight into the followers on this object, and on each enable starts
 * a routine that asks for the current one.
 */
#include "game/foundation/global_speed/update_global_speed.h"

#include "engine/reflect/type_builder.h"
#include "game/foundation/global_speed/global_speed_manager.h"

namespace skate {

void UpdateGlobalSpeed::OnEnable() { StartRoutine(AskNextFrame()); }

engine::Routine UpdateGlobalSpeed::AskNextFrame() {
  co_await engine::NextFrame();
  trigger_apply_global_speed.Raise(&sceneObject());
}

// Uses the same helper as the manager's applyGlobalSpeed, so both routes reach the same
// components.
void UpdateGlobalSpeed::onGlobalSpeedChanged(float speed) { SetGlobalSpeedOn(sceneObject(), speed); }

void UpdateGlobalSpeed::Bind(engine::TypeBuilder<UpdateGlobalSpeed>& t) {
  t.Event("trigger_apply_global_speed", &UpdateGlobalSpeed::trigger_apply_global_speed);
  t.Method("onGlobalSpeedChanged", &UpdateGlobalSpeed::onGlobalSpeedChanged, {"speed"});
}

SKATE_REGISTER_TYPE(UpdateGlobalSpeed)

}  // namespace skate
