/*
 * Describes the wheel's animator as one static table, with a single state and one relay for each
 * of its three callbacks.
 */
#include "game/race/anim_wrappers/roulette_roulette_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& roulette_roulette_AnimatorWrapper::Table() {
  // Callbacks are wired events here, which lets the scene connect them. Designated initialisers
  // must follow the order in which the struct declares its members, so callbackKind stays between
  // states and callbacks.
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtCreation,
      .parameters = {},
      .states = {{"roulette_running"}},
      .callbackKind = WrapperCallbacks::WiredEvents,
      .callbacks = {"Base_Layer_roulette_running_onX2", "Base_Layer_roulette_running_onX3",
                    "Base_Layer_roulette_running_onX4"},
      .relays = {{"onX2", {"Base_Layer_roulette_running_onX2"}},
                 {"onX3", {"Base_Layer_roulette_running_onX3"}},
                 {"onX4", {"Base_Layer_roulette_running_onX4"}}},
  };
  return table;
}

void roulette_roulette_AnimatorWrapper::Bind(engine::TypeBuilder<roulette_roulette_AnimatorWrapper>& t) {
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(roulette_roulette_AnimatorWrapper)

}  // namespace skate
