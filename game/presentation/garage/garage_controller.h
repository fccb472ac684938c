#pragma once
// The garage layer's own switches, on its root object (`wrapper`): the enable and disable events the
// scene binds, and the back button. Leaving the garage shows the screen that opened it again; when the
// garage was opened on the way to the next level the race data center advances the level, otherwise
// a board or character change made inside the garage has the loading screen cover the race objects
// being rebuilt (a primary lock taken and released at once: the screen shows and hides by its own
// timing).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class LoadingScreenController;
class RaceDataCenter;

class garage_controller : public engine::Behaviour {
  SKATE_TYPE(garage_controller, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> obj_to_show;  // shown again when the garage closes
  engine::Callback<> onGarageEnable;             // a frame after the garage is enabled
  engine::Callback<> onGarageDisable;
  engine::Ref<LoadingScreenController> loadingScreenController;
  engine::Ref<RaceDataCenter> raceDataCenter;
  bool isNextLevel = false;    // leaving advances the level; kept until a back tap consumes it
  bool isDataChanged = false;  // board or character data changed while the garage was open
  engine::Ref<engine::SceneObject> wrapper;  // the garage's root object

  void onBackClick();
  // Wired to the data center's data-change events; only changes while the garage is open count.
  void onDataChanged();

  static void Bind(engine::TypeBuilder<garage_controller>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine RaiseEnableNextFrame();
};

}  // namespace skate
