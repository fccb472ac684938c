#pragma once
// The race's nitro button, fed with the nitro count and the level index by the race data center
// (pulled through `requestUpdate` whenever it is enabled and at its first frame; pushed after every
// nitro or level change). On the first level it is hidden; on the second it shows locked; from the
// third on it shows the charges held and the watch-an-ad offer. Using nitro starts its countdown,
// during which a second use is not taken.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/text.h"
#include "game/foundation/data_controller/data_controller.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "game/presentation/widgets/cooldown_controller.h"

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

  // The level index from which the button shows, and from which it is usable rather than locked.
  static constexpr int kFirstShownLevel = 1;
  static constexpr int kFirstUsableLevel = 2;

  std::shared_ptr<Data> _default = std::make_shared<Data>();
  engine::Ref<cooldown_controller> active;        // the countdown after a use
  engine::Ref<engine::SceneObject> count;         // the charge counter
  engine::Ref<engine::SceneObject> watchAds;      // get nitro by watching an ad
  engine::Ref<engine::SceneObject> lockObj;       // the locked look
  engine::Ref<ObjectVisibilityHandler> visibilityHandler;  // shows and hides the whole button
  engine::Ref<engine::Text> txt_count;
  engine::WiredEvent<engine::Component*, std::string> requestUpdate;  // every request, for the scene

  // Starts the countdown; a use while it runs is not taken.
  void Active();
  void CallActive() {}

  using DataController::UpdateStats;
  void UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) override;

  static void Bind(engine::TypeBuilder<nitro_controller>& t);

 protected:
  void OnCreate() override;
  void UpdateStats() override;
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
