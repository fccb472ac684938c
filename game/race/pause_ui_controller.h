#pragma once
// The pause panel's three buttons: pause (the race stops and the panel shows), play (the race goes
// on and the panel hides) and replay (the level starts over).
//
// Replay ends the abandoned race while it is still paused, so that it is not reported as a won level,
// then resumes and has the level loader load its level again.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "game/race/race_data_center.h"
#include "game/race/runtime_level_loader.h"

namespace skate {

class pause_ui_controller : public engine::Behaviour {
  SKATE_TYPE(pause_ui_controller, engine::Behaviour)

 public:
  engine::Ref<ObjectVisibilityHandler> handler;  // shows and hides the panel
  engine::Ref<RaceDataCenter> dataCenter;
  engine::Ref<RuntimeLevelLoader> runtimeLevelLoader;

  void show_pause_ui();
  void play();
  void replay();

  static void Bind(engine::TypeBuilder<pause_ui_controller>& t);
};

}  // namespace skate
