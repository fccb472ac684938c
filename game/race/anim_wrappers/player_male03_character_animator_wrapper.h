#pragma once
// Wrapper of the racer character's animator controller: drift, steering and jump parameters, the
// finish and rotate-jump triggers, win and lose poses, every state, and the drift and board-start events.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class Player_male03_Character_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(Player_male03_Character_AnimatorWrapper, AnimatorWrapper)

 public:
  Player_male03_Character_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<Player_male03_Character_AnimatorWrapper>& t);
};

}  // namespace skate
