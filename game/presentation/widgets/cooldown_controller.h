#pragma once
// A visible countdown of a few seconds of game time: a radial fill running from 1 down to 0 and a
// counter of the whole seconds left, shown on a target object while it runs. It reports its start,
// every frame of its run with the remaining fraction, and its end. The nitro button starts it.
//
// Switching the countdown's object (or the component) off mid-run returns it to idle, as a reset
// does, without reporting an end; the next Active starts a fresh countdown.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace skate {

class cooldown_controller : public engine::Behaviour {
  SKATE_TYPE(cooldown_controller, engine::Behaviour)

 public:
  int cooldown_time = 4;                          // seconds of game time
  engine::Ref<engine::SceneObject> targetObject;  // shown while the countdown runs
  engine::Ref<engine::Image> cooldown;            // radial fill: the remaining fraction
  engine::Ref<engine::Text> txt_time_count;       // whole seconds left, rounded up
  bool activeOnStart = false;                     // start a countdown at the first frame
  engine::WiredEvent<> onStart;
  engine::WiredEvent<float> onProcess;  // every frame of a run, the remaining fraction (may dip just below 0)
  engine::WiredEvent<> onDone;

  // Starts a countdown unless one runs; its first step happens inside the call.
  void Active();
  // Back to idle at once, without onDone: fill 1, the full count shown, the target off.
  void ResetCooldown();
  bool running() const { return isRunning; }

  static void Bind(engine::TypeBuilder<cooldown_controller>& t);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  engine::Routine RunCooldown();
  void Show(float fill, int seconds);

  bool isRunning = false;
  engine::RoutineHandle runningCoroutine;
};

}  // namespace skate
