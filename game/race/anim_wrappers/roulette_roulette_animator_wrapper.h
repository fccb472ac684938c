#pragma once
// Wrapper of the reward wheel's animator controller: the running wheel, whose animation calls onX2,
// onX3 and onX4 as it passes the segments; the scene wires each to the wheel's screen.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class roulette_roulette_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(roulette_roulette_AnimatorWrapper, AnimatorWrapper)

 public:
  roulette_roulette_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<roulette_roulette_AnimatorWrapper>& t);
};

}  // namespace skate
