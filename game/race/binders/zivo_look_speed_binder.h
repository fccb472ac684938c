#pragma once
// Field binder of a look action's turn speed (degrees per second), on an object under the action's.

#include "game/behaviours/zivo_look.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class ZIVOLookspeedBinder : public ComponentMemberBinder<ZIVOLook, float> {
  SKATE_TYPE(ZIVOLookspeedBinder, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<ZIVOLookspeedBinder>& t);

 protected:
  float Read(const ZIVOLook& b) const override { return b.speed; }
  void Write(ZIVOLook& b, const float& value) override { b.speed = value; }
};

}  // namespace skate
