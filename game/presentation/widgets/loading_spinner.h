#pragma once
// Turns its object clockwise (as seen facing the screen) about its own z axis, on game time.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class LoadingSpinner : public engine::Behaviour {
  SKATE_TYPE(LoadingSpinner, engine::Behaviour)

 public:
  float speed = 270;  // degrees per second

  static void Bind(engine::TypeBuilder<LoadingSpinner>& t);

 protected:
  void OnUpdate() override;
};

}  // namespace skate
