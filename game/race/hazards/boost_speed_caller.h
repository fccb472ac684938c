#pragma once
// Sits on a boost pad: the racer that touched the pad (the scene joins the pad's entry callback to
// BoostSpeed with the racer's object, the one that carries its mover) gets a boost of 25 %. A racer
// already boosting at that level or above gets nothing more.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class BoostSpeedCaller : public engine::Behaviour {
  SKATE_TYPE(BoostSpeedCaller, engine::Behaviour)

 public:
  void BoostSpeed(engine::SceneObject* obj);

  static void Bind(engine::TypeBuilder<BoostSpeedCaller>& t);

 private:
  float boostAmount = 25;  // percent of the base speed added on top; fixed
};

}  // namespace skate
