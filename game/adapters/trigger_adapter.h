#pragma once
// The Trigger shape: a node that wraps one event of one component and puts the event's values on the
// event bus. At creation it runs the node base's creation step (older Triggers skip it), finds the
// component of its class on its own object or the nearest ancestor that has one and attaches itself
// to the event; at destruction it detaches from a component that still exists and removes its bus
// subscriptions.
//
// Each emission is a new array: the event's values in order (numbers, booleans, vectors by value,
// references as they are), or the component itself for an event without values.

#include <span>

#include "engine/reflect/delegate.h"
#include "game/adapters/adapter_class.h"
#include "game/foundation/event_graph/mono_event_node.h"

namespace skate::adapters {

class TriggerAdapter final : public MonoEventNode {
 public:
  using Self = TriggerAdapter;
  using Super = MonoEventNode;
  static const engine::TypeInfo* StaticType();
  // The row's class: every Trigger is registered and created as its own adapter class.
  const engine::TypeInfo* type() const override { return class_->type(); }

  explicit TriggerAdapter(const AdapterClass& adapterClass);

  const AdapterClass& adapterClass() const { return *class_; }
  // The wrapped component; nullptr when none was found (or it is gone).
  engine::Component* wrapped() const { return parent.get(); }

  // The handler attached to the wrapped event: emits its values.
  void TriggerEvent(std::span<const engine::Value> eventArgs);
  using MonoEventNode::TriggerEvent;

  static void Bind(engine::TypeBuilder<TriggerAdapter>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Attach(engine::Component& component);
  void Detach(engine::Component& component);

  const AdapterClass* class_;
  engine::Ref<engine::Component> parent;  // the component whose event the Trigger is attached to
  engine::DynamicHandler handler_;        // its identity removes exactly this Trigger's handler
};

}  // namespace skate::adapters
