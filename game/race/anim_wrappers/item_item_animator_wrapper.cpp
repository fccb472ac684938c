/*
 * Describes the item's animator as one static table that the constructor and Bind share, so the
 * running wrapper and its registered names agree.
 */
#include "game/race/anim_wrappers/item_item_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& Item_Item_AnimatorWrapper::Table() {
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtFirstFrame,
      .parameters = {},
      .states = {{"Item_Rotate"}, {"Item_consume", BeforePlay::ShowFx}},
      .callbacks = {"Base_Layer_Item_consume_consume_end"},
      .relays = {{"consume_end", {"Base_Layer_Item_consume_consume_end"}}},
  };
  return table;
}

void Item_Item_AnimatorWrapper::Bind(engine::TypeBuilder<Item_Item_AnimatorWrapper>& t) {
  // The table holds no object references, so fx is registered by hand beside it.
  t.Field("fx", &Item_Item_AnimatorWrapper::fx);
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(Item_Item_AnimatorWrapper)

}  // namespace skate
