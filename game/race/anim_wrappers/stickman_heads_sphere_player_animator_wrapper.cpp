/*
 * Describes the demo character's animator as one static table shared by the constructor and Bind.
 */
#include "game/race/anim_wrappers/stickman_heads_sphere_player_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& Stickman_heads_sphere_Player_AnimatorWrapper::Table() {
  using K = WrapperParameterKind;
  // The clip's event is named JumpEvent, while the callback it raises carries the layer and state
  // in front; the relay joins the two names.
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtFirstFrame,
      .parameters = {{"h", K::Float}, {"speed", K::Float}},
      .states = {{"Walk_run"}, {"Jump"}, {"idle"}},
      .callbacks = {"Base_Layer_Jump_JumpEvent"},
      .relays = {{"JumpEvent", {"Base_Layer_Jump_JumpEvent"}}},
  };
  return table;
}

void Stickman_heads_sphere_Player_AnimatorWrapper::Bind(
    engine::TypeBuilder<Stickman_heads_sphere_Player_AnimatorWrapper>& t) {
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(Stickman_heads_sphere_Player_AnimatorWrapper)

}  // namespace skate
