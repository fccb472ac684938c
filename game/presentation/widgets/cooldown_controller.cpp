/*
 * Counts game time down in a routine and shows the remainder through a fill and a text. Active
 * starts the routine, which sets isRunning on its first step and clears it after onDone; while the
 * flag is set, a further Active does nothing. ResetCooldown, also reached from OnDisable, stops
 * the routine and puts the same state back to idle.
 */
#include "game/presentation/widgets/cooldown_controller.h"

#include <string>

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void cooldown_controller::OnStart() {
  if (activeOnStart) Active();
}

void cooldown_controller::Active() {
  if (isRunning) return;
  onStart.Invoke();
  // The target goes on before the routine starts, because it may hold this component and a routine
  // ends with its object.
  if (targetObject) targetObject->SetActive(true);
  runningCoroutine = StartRoutine(RunCooldown());
}

void cooldown_controller::ResetCooldown() {
  StopRoutine(runningCoroutine);
  runningCoroutine = {};
  isRunning = false;
  Show(1, cooldown_time);
  // Comes after isRunning is cleared, so if the target holds this component, the OnDisable it
  // causes does not reset a second time.
  if (targetObject) targetObject->SetActive(false);
}

void cooldown_controller::OnDisable() {
  // The run's routine ends with its object; without this the countdown would stay "running" for good.
  if (isRunning) ResetCooldown();
}

void cooldown_controller::Show(float fill, int seconds) {
  if (cooldown) cooldown->setFillAmount(fill);
  if (txt_time_count) txt_time_count->setText(std::to_string(seconds));
}

engine::Routine cooldown_controller::RunCooldown() {
  isRunning = true;
  float length = static_cast<float>(cooldown_time);
  float timer = length;
  if (cooldown) cooldown->setFillAmount(1);
  // A cooldown_time of 0 or less skips the loop, so nothing is divided by zero and onDone follows
  // at once.
  while (timer > 0) {
    timer -= engine::Time::deltaTime();
    float fraction = timer / length;
    // With a length of 4, a first frame of 0.5 s leaves 3.5: the fraction is 0.875 and the text
    // still shows 4.
    Show(fraction, engine::math::CeilToInt(timer));
    onProcess.Invoke(fraction);
    co_await engine::NextFrame();
  }
  Show(0, 0);
  // isRunning is still true here, so a listener that calls Active gets no new countdown.
  onDone.Invoke();
  // Idle before the target goes: a target that holds this component must not reset the finished run.
  runningCoroutine = {};
  isRunning = false;
  if (targetObject) targetObject->SetActive(false);
}

void cooldown_controller::Bind(engine::TypeBuilder<cooldown_controller>& t) {
  t.Field("cooldown_time", &cooldown_controller::cooldown_time);
  t.Field("targetObject", &cooldown_controller::targetObject);
  t.Field("cooldown", &cooldown_controller::cooldown);
  t.Field("txt_time_count", &cooldown_controller::txt_time_count);
  t.Field("activeOnStart", &cooldown_controller::activeOnStart);
  t.Field("onStart", &cooldown_controller::onStart);
  t.Field("onProcess", &cooldown_controller::onProcess);
  t.Field("onDone", &cooldown_controller::onDone);
  t.Field("isRunning", &cooldown_controller::isRunning).Private();
  t.Method("Active", &cooldown_controller::Active);
  t.Method("ResetCooldown", &cooldown_controller::ResetCooldown);
}

SKATE_REGISTER_TYPE(cooldown_controller)

}  // namespace skate
