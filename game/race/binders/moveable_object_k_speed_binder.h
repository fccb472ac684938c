#pragma once
// Field binder of the demo mover's factor for its animator's speed parameter, on an object under the
// mover's.

#include "game/foundation/global_speed/moveable_object.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class MoveableObjectk_speedBinder : public ComponentMemberBinder<MoveableObject, float> {
  SKATE_TYPE(MoveableObjectk_speedBinder, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<MoveableObjectk_speedBinder>& t);

 protected:
  float Read(const MoveableObject& b) const override { return b.k_speed; }
  void Write(MoveableObject& b, const float& value) override { b.k_speed = value; }
};

}  // namespace skate
