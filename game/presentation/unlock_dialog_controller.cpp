/*
 * Reads the character and its index from the unlock meter at each call and keeps no copy, so the
 * model stage and the ad request follow whatever the meter holds at that moment. Showing the
 * dialog, replacing the model and requesting the ad are separate entry points for scene wiring;
 * none calls another.
 */
#include "game/presentation/unlock_dialog_controller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void UnlockDialogController::show() {
  if (!objectVisibilityHandler) return Warn("show", "visibility handler");
  objectVisibilityHandler->Show();
}

void UnlockDialogController::replaceCharactor() {
  if (!childPrefabReplacer) return Warn("replaceCharactor", "model stage");
  const UnlockCharactorUIController* meter = unlockCharactorUIController.get();
  // A missing meter and a meter without a character end in the same warning, and the stage is then
  // left as it is.
  const Charactor* c = meter ? meter->current_need_to_unlock_charactor.get() : nullptr;
  if (!c) return Warn("replaceCharactor", "character in the unlock meter");
  childPrefabReplacer->ReplaceChild(c->charactor_prefab.get());
}

void UnlockDialogController::watchAdToUnlockCharactor() {
  if (!unlockCharactorUIController) return Warn("watchAdToUnlockCharactor", "unlock meter");
  _watchAdToUnlockCharactor.Invoke(unlockCharactorUIController->current_need_to_unlock_charactor_index);
}

// Joins its parts into one line, such as "[UnlockDialogController] show: no visibility handler is
// set."; callers return its void result to warn and leave in one statement.
void UnlockDialogController::Warn(const char* operation, const char* missing) {
  engine::Log::Warning(std::string("[UnlockDialogController] ") + operation + ": no " + missing + " is set.", this);
}

void UnlockDialogController::Bind(engine::TypeBuilder<UnlockDialogController>& t) {
  using C = UnlockDialogController;
  t.Field("unlockCharactorUIController", &C::unlockCharactorUIController);
  t.Field("objectVisibilityHandler", &C::objectVisibilityHandler);
  t.Field("childPrefabReplacer", &C::childPrefabReplacer);
  t.Field("nothanks", &C::nothanks);
  t.Field("_watchAdToUnlockCharactor", &C::_watchAdToUnlockCharactor);
  t.Method("show", &C::show);
  t.Method("replaceCharactor", &C::replaceCharactor);
  t.Method("watchAdToUnlockCharactor", &C::watchAdToUnlockCharactor);
  t.Method("Nothanks", &C::Nothanks);
}

SKATE_REGISTER_TYPE(UnlockDialogController)

}  // namespace skate
