#pragma once
// Wrapper of the finish camera's animator controller. The camera's animator stays switched off until
// the finish shot: playing "finish_camera" switches it on first. Its end event tells the scene the shot is over.

#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class CameraWrapper_finish_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(CameraWrapper_finish_AnimatorWrapper, AnimatorWrapper)

 public:
  CameraWrapper_finish_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<CameraWrapper_finish_AnimatorWrapper>& t);
};

}  // namespace skate
