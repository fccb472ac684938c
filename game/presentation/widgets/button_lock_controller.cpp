/*
 * Sends each lock change through Apply, which sets the button and both indicators together so that
 * they cannot disagree. The lock state is not stored here; it lives in those parts.
 */
#include "game/presentation/widgets/button_lock_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

// Replaces a state set by an earlier LockButton or UnlockButton call with the authored one.
void ButtonLockController::OnStart() { Apply(isLockedOnStart); }

void ButtonLockController::LockButton() { Apply(true); }

void ButtonLockController::UnlockButton() { Apply(false); }

void ButtonLockController::Apply(bool locked) {
  // Each part is tested by itself, so a missing one does not keep the others from changing.
  if (targetButton) targetButton->setInteractable(!locked);
  if (lockObject) lockObject->SetActive(locked);
  if (unlockObject) unlockObject->SetActive(!locked);
}

void ButtonLockController::Bind(engine::TypeBuilder<ButtonLockController>& t) {
  t.Field("targetButton", &ButtonLockController::targetButton);
  t.Field("lockObject", &ButtonLockController::lockObject);
  t.Field("unlockObject", &ButtonLockController::unlockObject);
  t.Field("isLockedOnStart", &ButtonLockController::isLockedOnStart);
  t.Method("LockButton", &ButtonLockController::LockButton);
  t.Method("UnlockButton", &ButtonLockController::UnlockButton);
}

SKATE_REGISTER_TYPE(ButtonLockController)

}  // namespace skate
