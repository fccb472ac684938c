#pragma once
// An effect group that the race switches on and off softly: drift sparks, speed lines, jump dust,
// jump trails. The race's effect controllers hold groups of this kind and only ever call these
// operations; each group decides what "strength" means for its own renderers.
//
// IsOn is the state last asked for, also while a fade toward it is still under way.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class FXControllerBase : public engine::Behaviour {
  SKATE_TYPE(FXControllerBase, engine::Behaviour)

 public:
  // Switch on softly; nothing when already on.
  virtual void FadeIn() = 0;
  // Switch off softly; nothing when already off.
  virtual void FadeOut() = 0;
  // Full strength at once.
  virtual void TurnOnInstant() = 0;
  // Zero at once.
  virtual void TurnOffInstant() = 0;
  virtual bool IsOn() const = 0;

  static void Bind(engine::TypeBuilder<FXControllerBase>& t);

 protected:
  virtual void SetIsOn(bool on) = 0;
};

}  // namespace skate
