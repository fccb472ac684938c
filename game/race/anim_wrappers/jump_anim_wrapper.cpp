/*
 * Registers the jump relay's event and method by name, so that data can refer to them.
 */
#include "game/race/anim_wrappers/jump_anim_wrapper.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void JumpAnimWrapper::Bind(engine::TypeBuilder<JumpAnimWrapper>& t) {
  t.Field("callJump", &JumpAnimWrapper::callJump);
  t.Method("onJump", &JumpAnimWrapper::onJump);
}

SKATE_REGISTER_TYPE(JumpAnimWrapper)

}  // namespace skate
