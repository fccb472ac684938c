#pragma once
// Marks an object whose colliders an editor draws as translucent shapes in `color`. There is no
// editor here: the component only carries its colour, so scenes that place it load unchanged.

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class ColliderVisualizer : public engine::Behaviour {
  SKATE_TYPE(ColliderVisualizer, engine::Behaviour)

 public:
  engine::Color color{0, 1, 0, 0.3f};

  static void Bind(engine::TypeBuilder<ColliderVisualizer>& t);
};

}  // namespace skate
