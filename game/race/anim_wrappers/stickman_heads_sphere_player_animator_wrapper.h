#pragma once
// Wrapper of the runner demo character's animator controller: the blend parameters h and speed, the
// walk/run, jump and idle states, and the jump event.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class Stickman_heads_sphere_Player_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(Stickman_heads_sphere_Player_AnimatorWrapper, AnimatorWrapper)

 public:
  Stickman_heads_sphere_Player_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<Stickman_heads_sphere_Player_AnimatorWrapper>& t);
};

}  // namespace skate
