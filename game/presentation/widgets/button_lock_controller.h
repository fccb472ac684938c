#pragma once
// Locks a button: not interactable, with a lock indicator shown in place of the unlocked one. At its
// first frame it takes the state authored in isLockedOnStart. Every part is optional.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"

namespace skate {

class ButtonLockController : public engine::Behaviour {
  SKATE_TYPE(ButtonLockController, engine::Behaviour)

 public:
  engine::Ref<engine::Button> targetButton;
  engine::Ref<engine::SceneObject> lockObject;    // shown while locked
  engine::Ref<engine::SceneObject> unlockObject;  // shown while unlocked
  bool isLockedOnStart = false;

  void LockButton();
  void UnlockButton();

  static void Bind(engine::TypeBuilder<ButtonLockController>& t);

 protected:
  void OnStart() override;

 private:
  void Apply(bool locked);
};

}  // namespace skate
