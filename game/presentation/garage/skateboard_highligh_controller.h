#pragma once
// A relay for the highlight effect of the garage's board model: Highlight, called by the scene or an
// animation event, raises the scene-wired highlight event.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class skateboard_highligh_controller : public engine::Behaviour {
  SKATE_TYPE(skateboard_highligh_controller, engine::Behaviour)

 public:
  engine::WiredEvent<> highlight;

  void Highlight() { highlight.Invoke(); }

  static void Bind(engine::TypeBuilder<skateboard_highligh_controller>& t);
};

}  // namespace skate
