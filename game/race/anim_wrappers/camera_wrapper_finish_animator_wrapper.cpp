/*
 * Describes the finish camera's animator as one table, used by both the constructor and Bind.
 */
#include "game/race/anim_wrappers/camera_wrapper_finish_animator_wrapper.h"

namespace skate {

// The static table is built at the first call, so it is ready whichever of the constructor or Bind
// asks first. Only finish_camera switches the animator on; "New State" has no such step.
const AnimatorWrapperTable& CameraWrapper_finish_AnimatorWrapper::Table() {
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtFirstFrame,
      .parameters = {},
      .states = {{"finish_camera", BeforePlay::EnableAnimator}, {"New State"}},
      .callbacks = {"Base_Layer_finish_camera_finish_camera_end"},
      .relays = {{"finish_camera_end", {"Base_Layer_finish_camera_finish_camera_end"}}},
  };
  return table;
}

void CameraWrapper_finish_AnimatorWrapper::Bind(engine::TypeBuilder<CameraWrapper_finish_AnimatorWrapper>& t) {
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(CameraWrapper_finish_AnimatorWrapper)

}  // namespace skate
