#pragma once
// The per-object relay of the global speed. Node adapters join it to the GlobalSpeedManager: the
// manager's change event reaches onGlobalSpeedChanged, which copies the value into the followers on
// this object; and one frame after each enable the relay raises trigger_apply_global_speed with its
// own object, which the adapters carry to the manager's applyGlobalSpeed, so that an object switched
// on later still picks up the current value.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"

namespace skate {

class UpdateGlobalSpeed : public engine::Behaviour {
  SKATE_TYPE(UpdateGlobalSpeed, engine::Behaviour)

 public:
  engine::Callback<engine::SceneObject*> trigger_apply_global_speed;

  void onGlobalSpeedChanged(float speed);

  static void Bind(engine::TypeBuilder<UpdateGlobalSpeed>& t);

 protected:
  void OnEnable() override;

 private:
  engine::Routine AskNextFrame();
};

}  // namespace skate
