#pragma once
// Switches a racer's speed-up and jump effect groups on and off; the scene binds the mover's boost
// and jump events to it. Missing groups are skipped.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/effects/fx_controller_base.h"

namespace skate {

class effect_controller : public engine::Behaviour {
  SKATE_TYPE(effect_controller, engine::Behaviour)

 public:
  engine::Ref<FXControllerBase> effect_speed_up;
  engine::Ref<FXControllerBase> effect_jump;
  engine::Ref<FXControllerBase> effect_jump_trail;

  void effect_speed_up_on();
  void effect_speed_up_off();
  void effect_jump_on();
  void effect_jump_off();

  static void Bind(engine::TypeBuilder<effect_controller>& t);
};

}  // namespace skate
