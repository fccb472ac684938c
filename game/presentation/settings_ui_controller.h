#pragma once
// The settings panel: music, sound and haptics toggles fed by the race data center. So far it carries
// its record and its default; the toggles belong to the small screens.

#include <memory>

#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class settings_ui_controller : public DataController {
  SKATE_TYPE(settings_ui_controller, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    Data(bool isMusic, bool isSound, bool isHaptic) : isMusic(isMusic), isSound(isSound), isHaptic(isHaptic) {}

    bool isMusic = true;
    bool isSound = true;
    bool isHaptic = true;

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();

  static void Bind(engine::TypeBuilder<settings_ui_controller>& t);

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
