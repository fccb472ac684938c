#pragma once
// The shop button outside the garage: a tap opens the garage on its second tab (the characters).

#include <memory>

#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "game/presentation/garage/garage_open_button.h"

namespace skate {

class bt_shop_controller : public GarageOpenButton {
  SKATE_TYPE(bt_shop_controller, GarageOpenButton)

 public:
  static constexpr int kTab = 2;

  class Data : public GarageOpenButton::Data {
    SKATE_TYPE(Data, GarageOpenButton::Data)
   public:
    static void Bind(engine::TypeBuilder<Data>&) {}
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();  // installed at creation, not copied
  engine::Ref<engine::Button> btn_shop;

  static void Bind(engine::TypeBuilder<bt_shop_controller>& t);

 protected:
  engine::Button* OpenButton() const override { return btn_shop.get(); }
  int Tab() const override { return kTab; }
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
