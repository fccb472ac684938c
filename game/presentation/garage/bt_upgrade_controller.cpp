/*
 * Sets the garage's next-level flag and then runs the inherited click, so both entry points share
 * one way to open the garage.
 */
#include "game/presentation/garage/bt_upgrade_controller.h"

#include "engine/reflect/type_builder.h"
#include "game/presentation/garage/garage_controller.h"

namespace skate {

// Without a garage reference the flag is skipped, yet the callers still go on to OnClick.
void bt_upgrade_controller::SetNextLevel(bool on) {
  if (garage_controller* garage = garage_Controller.get()) garage->isNextLevel = on;
}

void bt_upgrade_controller::onButtonClick() {
  // Set on each tap, so a flag left on by showUpgrade does not carry over.
  SetNextLevel(false);
  OnClick();
}

void bt_upgrade_controller::showUpgrade() {
  SetNextLevel(true);
  OnClick();
}

void bt_upgrade_controller::Bind(engine::TypeBuilder<bt_upgrade_controller>& t) {
  t.Field("_default", &bt_upgrade_controller::_default);
  t.Field("btn_upgrade", &bt_upgrade_controller::btn_upgrade);
  t.Field("garage_Controller", &bt_upgrade_controller::garage_Controller);
  t.Method("onButtonClick", &bt_upgrade_controller::onButtonClick);
  t.Method("showUpgrade", &bt_upgrade_controller::showUpgrade);
}

SKATE_REGISTER_TYPE(bt_upgrade_controller)
SKATE_REGISTER_TYPE_NAMED(bt_upgrade_controller::Data, "bt_upgrade_controller::Data")

}  // namespace skate
