#pragma once
// Hand-written example of a trigger node: the arrival of the nearest MoveableObject (on this object or
// above it) is emitted on the node's event name with the mover as the one argument. It takes the
// creation step over entirely, so its event name is used as set.

#include "game/foundation/event_graph/mono_event_node.h"
#include "game/foundation/global_speed/moveable_object.h"

namespace skate {

class MoveableObject_trigger_reached_follow_Trigger : public MonoEventNode {
  SKATE_TYPE(MoveableObject_trigger_reached_follow_Trigger, MonoEventNode)

 public:
  engine::Ref<MoveableObject> parent;

  using MonoEventNode::TriggerEvent;
  // Emits [parent].
  void TriggerEvent();

  static void Bind(engine::TypeBuilder<MoveableObject_trigger_reached_follow_Trigger>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skate
