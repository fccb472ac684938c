/*
 * Forwards on and off calls to the racer's fade effects. Speed-up drives one group, while a jump
 * drives two together: the jump effect and its trail. No state is kept here, so repeated calls go
 * straight through to the groups.
 */
#include "game/race/effects/effect_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void effect_controller::effect_speed_up_on() {
  engine::Log::Info("effect_speed_up_on", this);
  if (effect_speed_up) effect_speed_up->FadeIn();
}

void effect_controller::effect_speed_up_off() {
  if (effect_speed_up) effect_speed_up->FadeOut();
}

void effect_controller::effect_jump_on() {
  // Each group is tested by itself, so a missing jump effect does not hold back the trail.
  if (effect_jump) effect_jump->FadeIn();
  if (effect_jump_trail) effect_jump_trail->FadeIn();
}

void effect_controller::effect_jump_off() {
  if (effect_jump) effect_jump->FadeOut();
  if (effect_jump_trail) effect_jump_trail->FadeOut();
}

void effect_controller::Bind(engine::TypeBuilder<effect_controller>& t) {
  t.Field("effect_speed_up", &Self::effect_speed_up);
  t.Field("effect_jump", &Self::effect_jump);
  t.Field("effect_jump_trail", &Self::effect_jump_trail);
  // Scene events are bound to these methods, so the registered names must stay in step with the
  // scenes.
  t.Method("effect_speed_up_on", &Self::effect_speed_up_on);
  t.Method("effect_speed_up_off", &Self::effect_speed_up_off);
  t.Method("effect_jump_on", &Self::effect_jump_on);
  t.Method("effect_jump_off", &Self::effect_jump_off);
}

SKATE_REGISTER_TYPE(effect_controller)

}  // namespace skate
