#pragma once
// The upgrade button outside the garage: a tap opens the garage on its first tab (the upgrades) with
// the garage's next-level flag off. showUpgrade, wired in the scene where the garage opens on the way
// to the next level, opens it with the flag on, so that leaving the garage advances the level.

#include <memory>

#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "game/presentation/garage/garage_open_button.h"

namespace skate {

class garage_controller;

class bt_upgrade_controller : public GarageOpenButton {
  SKATE_TYPE(bt_upgrade_controller, GarageOpenButton)

 public:
  static constexpr int kTab = 1;

  class Data : public GarageOpenButton::Data {
    SKATE_TYPE(Data, GarageOpenButton::Data)
   public:
    static void Bind(engine::TypeBuilder<Data>&) {}
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();  // installed at creation, not copied
  engine::Ref<engine::Button> btn_upgrade;
  engine::Ref<garage_controller> garage_Controller;

  // The tap: opens the garage with the next-level flag off.
  void onButtonClick();
  // Opens the garage on the way to the next level: the flag on.
  void showUpgrade();

  static void Bind(engine::TypeBuilder<bt_upgrade_controller>& t);

 protected:
  engine::Button* OpenButton() const override { return btn_upgrade.get(); }
  int Tab() const override { return kTab; }
  void OnTap() override { onButtonClick(); }
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }

 private:
  void SetNextLevel(bool on);
};

}  // namespace skate
