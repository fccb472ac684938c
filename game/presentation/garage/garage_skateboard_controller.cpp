/*
 * Puts the selected board's model on the stage. A pull from OnStart and a push from outside both
 * end in the UpdateStats without arguments, which hands board_prefab to the child replacer; that
 * field is the one place the model is kept between calls.
 */
#include "game/presentation/garage/garage_skateboard_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/child_prefab_replacer.h"

namespace skate {

void GarageSkateboardController::OnStart() { RequestUpdateStats(); }

void GarageSkateboardController::RequestUpdateStats() {
  // The answer has to arrive inside Raise, since the swap follows at once. If nothing answers, the
  // template already in board_prefab is the one swapped in.
  onRequestUpdateBoardPrefab.Raise(this, "board_prefab");
  UpdateStats();
}

void GarageSkateboardController::UpdateStats() {
  // A missing replacer skips the swap, while an unset board_prefab is still passed on, as null.
  if (ChildPrefabReplacer* replacer = childPrefabReplacer.get()) replacer->ReplaceChild(board_prefab.get());
}

void GarageSkateboardController::UpdateStats(engine::Template* newPrefab, bool isInit) {
  (void)isInit;
  engine::Log::Info("aaaaaaaaa", this);
  // Stored first, because the overload called next takes the model from the field.
  board_prefab = newPrefab;
  UpdateStats();
}

void GarageSkateboardController::Bind(engine::TypeBuilder<GarageSkateboardController>& t) {
  t.Field("board_prefab", &GarageSkateboardController::board_prefab);
  t.Field("childPrefabReplacer", &GarageSkateboardController::childPrefabReplacer);
  t.Event("onRequestUpdateBoardPrefab", &GarageSkateboardController::onRequestUpdateBoardPrefab);
  t.Method("RequestUpdateStats", &GarageSkateboardController::RequestUpdateStats);
  t.Method("UpdateStats", engine::Overload<>(&GarageSkateboardController::UpdateStats));
  t.Method("UpdateStats", engine::Overload<engine::Template*, bool>(&GarageSkateboardController::UpdateStats),
           {"newPrefab", "isInit"});
}

SKATE_REGISTER_TYPE(GarageSkateboardController)

}  // namespace skate
