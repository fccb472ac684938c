#pragma once
// The level selection. So far it carries the level-index record that the race data center pulls and
// pushes, and its default; selecting and announcing levels belong to the level selection.

#include <memory>

#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class LevelManager : public DataController {
  SKATE_TYPE(LevelManager, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    explicit Data(int cur_lvl) : cur_lvl(cur_lvl) {}

    int cur_lvl = 0;  // the 0-based level index

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>(0);

  static void Bind(engine::TypeBuilder<LevelManager>& t);

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
