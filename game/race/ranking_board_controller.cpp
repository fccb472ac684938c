#include "game/race/ranking_board_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void RankingBoardController::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("ranks", &Data::ranks);
  t.Field("current_need_to_unlock_charactor", &Data::current_need_to_unlock_charactor);
  t.Field("current_need_to_unlock_charactor_index", &Data::current_need_to_unlock_charactor_index);
}

void RankingBoardController::Bind(engine::TypeBuilder<RankingBoardController>& t) {
  t.Field("_default", &RankingBoardController::_default);
}

SKATE_REGISTER_TYPE(RankingBoardController)
SKATE_REGISTER_TYPE_NAMED(RankingBoardController::Data, "RankingBoardController::Data")

}  // namespace skate
