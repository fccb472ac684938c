#pragma once
// The racer's receiving end of the player data: the board's stats, the board and character models
// and the pause flag, pulled from and pushed by the race data center under the field name "_data".
//
// Init puts the models on the racer: the character replacer swaps in `player_prefab`, the board
// replacer `board_prefab`, and the applier re-applies the racer's authored field values (its child
// replacements at once, its field values a frame later, when the new models are switched on).
// UpdateStats writes the stats and the pause flag into the mover and raises onUpdateComplete. Models
// change only on Init (the first frame, every enable, pushes with isInit); the stats at once.
//
// A computer racer's base speed is the record's times a factor drawn anew from the shared generator
// at every UpdateStats, so computer racers never ride in lock-step; a push therefore also replaces
// whatever base speed the AI pacing set since its last tick. A record of another type is not applied.

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "game/foundation/data_controller/data_controller.h"

class ApplyData;
class ZIVOMoveWithAccelerationRB;

namespace skate {

class ChildPrefabReplacer;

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

  // A computer racer's base speed is the record's times a factor from here to here, both included.
  static constexpr float kNpcSpeedFactorMin = 0.99f;
  static constexpr float kNpcSpeedFactorMax = 1.01f;

  engine::Ref<ZIVOMoveWithAccelerationRB> mover;     // receives the stats; none: stats are skipped
  engine::Ref<ChildPrefabReplacer> charactor_replacer;  // swaps the character model
  engine::Ref<ChildPrefabReplacer> board_replacer;      // swaps the board model
  engine::Ref<ApplyData> _apply_data;  // re-applies the racer's authored field values after a swap
  engine::Callback<> onUpdateComplete;  // after the stats were written into the mover
  std::shared_ptr<Data> _default = std::make_shared<Data>();  // installed at creation, not copied

  // Logs the push, stores the record, runs Init when isInit, then UpdateStats().
  void UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) override;

  static void Bind(engine::TypeBuilder<player_data_controller>& t);

 protected:
  void Init() override;
  void UpdateStats() override;
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }

 private:
  bool isNPC = false;  // the racer is computer-controlled (set in the scene)
};

}  // namespace skate
