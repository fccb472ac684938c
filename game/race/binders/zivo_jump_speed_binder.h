#pragma once
// Field binder of a jump action's take-off speed, on an object under the action's.

#include "game/behaviours/zivo_jump.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class ZIVOJumpspeedBinder : public ComponentMemberBinder<ZIVOJump, float> {
  SKATE_TYPE(ZIVOJumpspeedBinder, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<ZIVOJumpspeedBinder>& t);

 protected:
  float Read(const ZIVOJump& b) const override { return b.speed; }
  void Write(ZIVOJump& b, const float& value) override { b.speed = value; }
};

}  // namespace skate
