#pragma once
// The end-of-race ranking panel: shows and hides its panel object and reports its no-thanks button.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"

namespace skate {

class leaderboard_ui_controller : public engine::Behaviour {
  SKATE_TYPE(leaderboard_ui_controller, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> wrapper;  // the ranking panel
  engine::Callback<> onNoThank;              // the no-thanks button was pressed (also on a hidden panel)

  void show();
  void hide();
  void no_thanks();

  static void Bind(engine::TypeBuilder<leaderboard_ui_controller>& t);
};

}  // namespace skate
