#pragma once
// The settings panel: music, sound and haptics toggles showing the player's settings. It pulls its
// record from the race data center (through `_OnRequestUpdateData`, which the scene routes to the
// data center's settings provider) whenever it is enabled and at its first frame, and is pushed the
// record once at load. Each toggle shows its setting; a toggle whose state changes notifies its own
// listeners, which the scene joins to the data center's switch of that setting.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/toggle.h"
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

  engine::WiredEvent<engine::Component*, std::string> _OnRequestUpdateData;  // every request, for the scene
  std::shared_ptr<Data> _default = std::make_shared<Data>();
  engine::Ref<engine::Toggle> t_music;
  engine::Ref<engine::Toggle> t_sound;
  engine::Ref<engine::Toggle> t_haptic;

  using DataController::UpdateStats;
  void UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) override;

  static void Bind(engine::TypeBuilder<settings_ui_controller>& t);

 protected:
  void OnCreate() override;
  void UpdateStats() override;
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
