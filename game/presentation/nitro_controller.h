#pragma once
// The race's nitro button, fed with the nitro count and the level index by the race data center. So
// far it carries its record; the button belongs to the race controls.

#include <memory>

#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class nitro_controller : public DataController {
  SKATE_TYPE(nitro_controller, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    Data(int nitro_count, int current_level) : nitro_count(nitro_count), current_level(current_level) {}

    int nitro_count = 0;    // nitro charges held
    int current_level = 0;  // the level index, 0 for the first level

    static void Bind(engine::TypeBuilder<Data>& t);
  };

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return std::make_shared<Data>(); }
};

}  // namespace skate
