/*
 * Registers the shop button and its nested Data type; the header's overrides hand the button, tab
 * and default data to GarageOpenButton.
 */
#include "game/presentation/garage/bt_shop_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void bt_shop_controller::Bind(engine::TypeBuilder<bt_shop_controller>& t) {
  t.Field("_default", &bt_shop_controller::_default);
  t.Field("btn_shop", &bt_shop_controller::btn_shop);
}

SKATE_REGISTER_TYPE(bt_shop_controller)
SKATE_REGISTER_TYPE_NAMED(bt_shop_controller::Data, "bt_shop_controller::Data")

}  // namespace skate
