#pragma once
// The Listener shape: a node that calls one method of one component when a bus event it listens to
// arrives with its node id. It applies its gate, takes the component of its class on the parent of
// its parent object (target, then the "NodeEvents" object, then the node), checks and converts the
// event's array to the method's parameters and calls it, logging the outcome. Target and component
// are looked up anew on every event. Whatever happens, the node base then re-emits the array.

#include <cstddef>

#include "game/adapters/adapter_class.h"
#include "game/foundation/event_graph/mono_event_node.h"

namespace skate::adapters {

class ListenerAdapter final : public MonoEventNode {
 public:
  using Self = ListenerAdapter;
  using Super = MonoEventNode;
  static const engine::TypeInfo* StaticType();
  // The row's class: every Listener is registered and created as its own adapter class.
  const engine::TypeInfo* type() const override { return class_->type(); }

  // The most parameters a wrapped method may take.
  static constexpr size_t kMaxParameters = 6;

  explicit ListenerAdapter(const AdapterClass& adapterClass) : class_(&adapterClass) {}

  const AdapterClass& adapterClass() const { return *class_; }

 protected:
  void ExecuteNode(const engine::ValueArray& args) override;

 private:
  bool GateLetsThrough() const;
  engine::SceneObject* TargetObject() const;
  engine::Component* TargetComponent(engine::SceneObject& target) const;
  void Call(engine::Component& component, const engine::ValueArray& args) const;
  void Info(const std::string& rest) const;

  const AdapterClass* class_;
};

}  // namespace skate::adapters
