/*
 * Describes the demo player's animator as one static table shared by the constructor and Bind.
 */
#include "game/race/anim_wrappers/player_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& Player_AnimatorWrapper::Table() {
  using K = WrapperParameterKind;
  // The relay's name is the callback's name with "_Event" added; the two must stay distinct
  // strings, each spelled as its users know it.
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::Never,
      .parameters = {{"h", K::Float}, {"speed", K::Float}},
      .states = {{"Walk_run"}, {"Jump"}, {"idle"}},
      .callbacks = {"Base_Layer_Jump_JumpEvent"},
      .relays = {{"Base_Layer_Jump_JumpEvent_Event", {"Base_Layer_Jump_JumpEvent"}}},
  };
  return table;
}

void Player_AnimatorWrapper::Bind(engine::TypeBuilder<Player_AnimatorWrapper>& t) { BindTable(t, Table()); }

SKATE_REGISTER_TYPE(Player_AnimatorWrapper)

}  // namespace skate
