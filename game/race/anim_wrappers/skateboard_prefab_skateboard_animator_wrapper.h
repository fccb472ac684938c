#pragma once
// Wrapper of the board's animator controller: the rotate and finish triggers and the race and garage
// states.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class Skateboard_prefab_Skateboard_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(Skateboard_prefab_Skateboard_AnimatorWrapper, AnimatorWrapper)

 public:
  Skateboard_prefab_Skateboard_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<Skateboard_prefab_Skateboard_AnimatorWrapper>& t);
};

}  // namespace skate
