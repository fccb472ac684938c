/*
 * Runs a cooldown as a routine that clears the ready flag, adds up frame times and sets the flag
 * again.
 */
#include "game/services/inter_cooldown.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/services/kept_service_object.h"

namespace skate {

void InterCooldown::OnCreate() {
  BecomeKeptInstance(*this, ins_);
}

void InterCooldown::OnDestroy() {
  ReleaseInstance(*this, ins_);
}

void InterCooldown::StartCooldown(float capSeconds) {
  // A routine left running would set _ready in the middle of the new cooldown and clear its
  // handle.
  if (_co) StopRoutine(_co);
  _co = {};
  // A cooldown of no length has already ended inside StartRoutine: no routine runs on.
  engine::RoutineHandle started = StartRoutine(Cooldown(capSeconds));
  if (!_ready) _co = started;
}

engine::Routine InterCooldown::Cooldown(float capSeconds) {
  _ready = false;
  float elapsed = 0;
  while (elapsed < capSeconds) {
    // The current frame counts too: at 0.25 s a frame, a 1 s cooldown reaches 1.0 on the fourth
    // addition and ends when next resumed.
    elapsed += world().time().deltaTime;
    co_await engine::NextFrame();
  }
  _co = {};
  _ready = true;
}

void InterCooldown::Bind(engine::TypeBuilder<InterCooldown>& t) {
  t.Field("_ready", &InterCooldown::_ready).Private();
  t.Method("CanShow", &InterCooldown::CanShow);
  t.Method("StartCooldown", &InterCooldown::StartCooldown, {"capSeconds"});
}

SKATE_REGISTER_TYPE(InterCooldown)

}  // namespace skate
