#pragma once
// The racer's receiving end of the player data: the board's stats, the board and character models
// and the pause flag, pulled from and pushed by the race data center under the field name "_data".
// So far it carries its record and its default; applying the record to the racer belongs to the
// racer data application.

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class player_data_controller : public DataController {
  SKATE_TYPE(player_data_controller, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    Data(float base_speed, float acc, float handle, engine::Ref<engine::Template> player_prefab,
         engine::Ref<engine::Template> board_prefab, bool is_pause)
        : base_speed(base_speed),
          acc(acc),
          handle(handle),
          player_prefab(player_prefab),
          board_prefab(board_prefab),
          is_pause(is_pause) {}

    float base_speed = 80;  // the board's current speed stat, the mover's baseSpeed
    float acc = 16;         // the mover's acceleration
    float handle = 6;       // the mover's handle
    engine::Ref<engine::Template> player_prefab;  // the selected character's model
    engine::Ref<engine::Template> board_prefab;   // the selected board's model
    bool is_pause = true;  // racers stand still while set

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();  // installed at creation, not copied

  static void Bind(engine::TypeBuilder<player_data_controller>& t);

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
