/*
 * Subscribes to the mover's arrival callback on creation and turns each raise into an emission on
 * the bus. If no mover is found it warns and subscribes to nothing.
 */
#include "game/foundation/global_speed/moveable_object_trigger_reached_follow_trigger.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

using Node = MoveableObject_trigger_reached_follow_Trigger;
// Picks the overload without parameters, since the base's TriggerEvent is visible under the same
// name. Subscribe and Unsubscribe share this constant so that both name the same handler.
constexpr auto kEmit = engine::Overload<>(&Node::TriggerEvent);

}  // namespace

void MoveableObject_trigger_reached_follow_Trigger::OnCreate() {
  parent = sceneObject().GetComponentInParent<MoveableObject>();
  if (!parent) {
    engine::Log::Warning(
        "[MoveableObject_trigger_reached_follow_Trigger] Could not find MoveableObject component in parent!", this);
    return;
  }
  parent->trigger_reached_follow.Subscribe(this, kEmit);
}

void MoveableObject_trigger_reached_follow_Trigger::OnDestroy() {
  if (parent) parent->trigger_reached_follow.Unsubscribe(this, kEmit);
  MonoEventNode::OnDestroy();
}

void MoveableObject_trigger_reached_follow_Trigger::TriggerEvent() {
  MonoEventNode::TriggerEvent(std::make_shared<engine::ValueList>(engine::ValueList{engine::Value(parent)}));
}

void MoveableObject_trigger_reached_follow_Trigger::Bind(
    engine::TypeBuilder<MoveableObject_trigger_reached_follow_Trigger>& t) {
  t.Field("parent", &MoveableObject_trigger_reached_follow_Trigger::parent);
}

SKATE_REGISTER_TYPE(MoveableObject_trigger_reached_follow_Trigger)

}  // namespace skate
