#pragma once
// The sample DataController: an empty record, logs each push and otherwise keeps the base behaviour.
// A starting point for a new screen component.

#include <memory>

#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class TemplateDataController : public DataController {
  SKATE_TYPE(TemplateDataController, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();  // the default record, shared (not copied)

  void UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) override;

  static void Bind(engine::TypeBuilder<TemplateDataController>& t);

 protected:
  void Init() override {}
  void UpdateStats() override {}
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
