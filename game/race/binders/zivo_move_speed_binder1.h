#pragma once
// Field binder of a move action's speed, on an object under the action's: a second binder of the same
// mover, read and written through the event graph.

#include "game/behaviours/zivo_move.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class ZIVOMovespeedBinder1 : public ComponentMemberBinder<ZIVOMove, float> {
  SKATE_TYPE(ZIVOMovespeedBinder1, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<ZIVOMovespeedBinder1>& t);

 protected:
  float Read(const ZIVOMove& b) const override { return b.speed; }
  void Write(ZIVOMove& b, const float& value) override { b.speed = value; }
};

}  // namespace skate
