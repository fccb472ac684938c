#pragma once
// Wrapper of the runner demo player's animator controller, which the scene must set: it never looks
// on its own object. Its jump event is a public callback.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class Player_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(Player_AnimatorWrapper, AnimatorWrapper)

 public:
  Player_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<Player_AnimatorWrapper>& t);
};

}  // namespace skate
