#pragma once
// The result ranking board. So far it carries the result record that the race data center builds (one
// row per racer and the character whose unlock progress is shown) and its default; drawing the board
// belongs to the result ranking board.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/foundation/data_controller/data_controller.h"
#include "game/presentation/charactor.h"
#include "game/presentation/leaderboard_item_controller.h"

namespace skate {

class RankingBoardController : public DataController {
  SKATE_TYPE(RankingBoardController, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    std::vector<std::shared_ptr<leaderboard_item_controller::ItemData>> ranks;  // one row per racer
    engine::Ref<Charactor> current_need_to_unlock_charactor;  // the character whose clears are counted
    int current_need_to_unlock_charactor_index = 0;           // its index, -1 for none

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  std::shared_ptr<Data> _default = std::make_shared<Data>();

  static void Bind(engine::TypeBuilder<RankingBoardController>& t);

 protected:
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
};

}  // namespace skate
