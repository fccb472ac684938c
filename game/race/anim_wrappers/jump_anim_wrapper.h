#pragma once
// Relays one animation event: the jump animation calls onJump at take-off, and the scene wires
// callJump to whatever makes the character leave the ground.

#include "engine/core/behaviour.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class JumpAnimWrapper : public engine::Behaviour {
  SKATE_TYPE(JumpAnimWrapper, engine::Behaviour)

 public:
  engine::WiredEvent<> callJump;

  void onJump() { callJump.Invoke(); }

  static void Bind(engine::TypeBuilder<JumpAnimWrapper>& t);
};

}  // namespace skate
