/*
 * Describes the board's animator as one static table, which the constructor passes to the base
 * class and Bind registers.
 */
#include "game/race/anim_wrappers/skateboard_prefab_skateboard_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& Skateboard_prefab_Skateboard_AnimatorWrapper::Table() {
  using K = WrapperParameterKind;
  // Both parameters are triggers, so they carry no value and need no factor. With callbacks and
  // relays empty, Bind has only the parameters and states to take from the table; a new clip event
  // would need an entry in both lists.
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtFirstFrame,
      .parameters = {{"Rotate", K::Trigger}, {"Finish", K::Trigger}},
      .states = {{"Skateboard_Idle"}, {"Skateboard_Rotate"}, {"Skateboard_Stop"}, {"Skateboard_Garage_StandIdle"},
                 {"Skateboard_StatUpgrade"}, {"Skateboard_GarageToLobby"}, {"Skateboard_PartsUpgrade"},
                 {"Skateboard_EnterGarage_2"}, {"Skateboard_Garage_PutBoard"}, {"Skateboard_Garage_Stop"},
                 {"Skateboard_Bar"}},
      .callbacks = {},  // the board's clips call no animation events
      .relays = {},
  };
  return table;
}

void Skateboard_prefab_Skateboard_AnimatorWrapper::Bind(
    engine::TypeBuilder<Skateboard_prefab_Skateboard_AnimatorWrapper>& t) {
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(Skateboard_prefab_Skateboard_AnimatorWrapper)

}  // namespace skate
