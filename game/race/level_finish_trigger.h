#pragma once
// The level's finish line. The finish zone's entry callback (with the entering object) is bound to
// FinishTrigger: a computer racer (its object carries lane avoidance) has its lane avoidance
// switched off, so nothing steers it again; an entrant that carries an active Finish, on itself or
// below, and no lane avoidance is the player, and onLevelFinish is raised. Either way the entrant's
// Finish is started. Anything else that enters (a child collider of a racer, a ragdoll bone, a coin)
// raises nothing and starts nothing.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"

namespace skate {

class LevelFinishTrigger : public engine::Behaviour {
  SKATE_TYPE(LevelFinishTrigger, engine::Behaviour)

 public:
  engine::Callback<> onLevelFinish;  // the player reached the line

  void FinishTrigger(engine::SceneObject* o);

  static void Bind(engine::TypeBuilder<LevelFinishTrigger>& t);
};

}  // namespace skate
