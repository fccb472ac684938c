#pragma once
// Hand-written example of a listener node: an incoming event sets rotationSpeed of the MoveableObject
// on the node's parent object from its first argument, a boxed float.

#include "game/foundation/event_graph/mono_event_node.h"

namespace skate {

class MoveableObject_rotationSpeed_Listener : public MonoEventNode {
  SKATE_TYPE(MoveableObject_rotationSpeed_Listener, MonoEventNode)

 protected:
  void ExecuteNode(const engine::ValueArray& args) override;
};

}  // namespace skate
