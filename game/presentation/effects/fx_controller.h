#pragma once
// Sits on a short-lived effect object: `delay` seconds of game time after each enable it hides the
// object (autoHide) and reports that it is done, so that a pool can take it back. An effect switched
// off early reports nothing; one taken again from a pool lives its full delay again.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class FXController : public engine::Behaviour {
  SKATE_TYPE(FXController, engine::Behaviour)

 public:
  float delay = 1;       // seconds of game time after an enable
  bool autoHide = true;  // switch the object off when the delay ends

  engine::Callback<engine::SceneObject*> OnDepawn;  // the effect's own object

  static void Bind(engine::TypeBuilder<FXController>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopWait();
  engine::Routine DelayDepawn();

  engine::RoutineHandle delayRoutine;
};

}  // namespace skate
