#pragma once
// The unlock dialog of the result screen: presents the character the unlock meter counts toward with
// its model on a stage, and offers to unlock it by watching an ad (the scene wires the request to
// the rewarded ad, whose reward the race data center answers).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "game/presentation/child_prefab_replacer.h"
#include "game/presentation/unlock_charactor_ui_controller.h"
#include "game/presentation/visibility/object_visibility_handler.h"

namespace skate {

class UnlockDialogController : public engine::Behaviour {
  SKATE_TYPE(UnlockDialogController, engine::Behaviour)

 public:
  engine::Ref<UnlockCharactorUIController> unlockCharactorUIController;  // the meter
  engine::Ref<ObjectVisibilityHandler> objectVisibilityHandler;          // shows the dialog
  engine::Ref<ChildPrefabReplacer> childPrefabReplacer;                  // the model stage
  engine::WiredEvent<> nothanks;
  engine::WiredEvent<int> _watchAdToUnlockCharactor;  // the character's index

  void show();
  void replaceCharactor();
  void watchAdToUnlockCharactor();
  void Nothanks() { nothanks.Invoke(); }

  static void Bind(engine::TypeBuilder<UnlockDialogController>& t);

 private:
  void Warn(const char* operation, const char* missing);
};

}  // namespace skate
