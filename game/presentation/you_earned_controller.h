#pragma once
// The end-of-race bonus screen, fed with the race's bonus coins by the race data center. So far it
// carries its record and its default; paying out belongs to the end-of-race reward screens.

#include <memory>

#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class you_earned_controller : public DataController {
  SKATE_TYPE(you_earned_controller, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    explicit Data(int bonus_coin) : bonus_coin(bonus_coin) {}

    int bonus_coin = 0;  // bonus coins collected during the race

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>(0);

  static void Bind(engine::TypeBuilder<you_earned_controller>& t);

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
