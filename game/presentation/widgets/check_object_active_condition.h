#pragma once
// Chooses between two editor-wired events by whether an object is active in the hierarchy (itself
// and all its parents switched on).

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class CheckObjectActiveCondition : public engine::Behaviour {
  SKATE_TYPE(CheckObjectActiveCondition, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> check_object;
  engine::WiredEvent<> event_true;
  engine::WiredEvent<> event_false;

  // Without check_object it warns and raises neither event.
  void CheckActive();

  static void Bind(engine::TypeBuilder<CheckObjectActiveCondition>& t);
};

}  // namespace skate
