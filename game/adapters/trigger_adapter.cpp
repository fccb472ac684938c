/*
 * Connects a component's event to the node graph: when the event fires, its values are emitted
 * under the node's event name. OnCreate resolves the row's class, finds the component and attaches
 * the handler; OnDestroy detaches that handler while the component still exists. In between, the
 * handler calls this class's TriggerEvent, which packs the values and passes them to the node
 * base. The found component is kept in parent, which serves both the detaching and the events that
 * carry no values.
 */
#include "game/adapters/trigger_adapter.h"

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/wired_event.h"

namespace skate::adapters {
namespace {

// The first component of the class on the object itself, else on the nearest ancestor with one.
engine::Component* FindInSelfOrAncestors(const engine::SceneObject& start, const engine::TypeInfo* type) {
  // GetComponent is asked on the starting object before its parents, so a component beside the
  // adapter wins over one further up.
  for (const engine::SceneObject* o = &start; o; o = o->parent())
    if (engine::Component* c = o->GetComponent(type)) return c;
  return nullptr;
}

std::string Bracketed(std::string_view name) { return "[" + std::string(name) + "] "; }

}  // namespace

// One handler is built up front and used for both attaching and detaching, with a key tied to this
// object. The lambda captures this, so the handler must not stay attached after the adapter is
// gone.
TriggerAdapter::TriggerAdapter(const AdapterClass& adapterClass) : class_(&adapterClass) {
  handler_ = engine::DynamicHandler::WithKey(
      [this](std::span<const engine::Value> eventArgs) { TriggerEvent(eventArgs); },
      engine::DelegateKey::Tagged(this, 0), this);
}

void TriggerAdapter::OnCreate() {
  const TriggerOptions& options = class_->row().trigger;
  if (!options.olderForm) MonoEventNode::OnCreate();
  // The component type used in the look-up below is available only once this succeeds. Returning
  // early leaves parent unset, so OnDestroy then has nothing to detach.
  if (!class_->Resolve()) {
    engine::Log::Error(class_->logPrefix() + class_->error(), this);
    return;
  }
  // The other name applies to the look-up messages alone; a resolve error above still carries the
  // class prefix. For the NPC_Init row the prefix is "[StatsCenter_UpdateNPC] ".
  const std::string lookupPrefix =
      options.lookupLogName.empty() ? class_->logPrefix() : Bracketed(options.lookupLogName);
  engine::Component* found = FindInSelfOrAncestors(sceneObject(), class_->component());
  if (!found) {
    engine::Log::Warning(lookupPrefix + "Could not find " + class_->component()->name() + " component in parent!", this);
    return;
  }
  if (options.logFound)
    engine::Log::Warning(lookupPrefix + "find " + class_->component()->name() + " component in parent!", this);
  // Stored before attaching, so a handler call finds the component in place from the very first
  // event.
  parent = found;
  Attach(*found);
}

// Detaching goes before the base's own teardown, so no event can come in through the handler once
// the base has shut down.
void TriggerAdapter::OnDestroy() {
  // A component destroyed first took its handlers with it.
  if (engine::Component* c = parent.get()) Detach(*c);
  MonoEventNode::OnDestroy();
}

void TriggerAdapter::Attach(engine::Component& component) {
  // A resolved class that has no code event is taken to have a wired one, which is used without a
  // null test; Attach and Detach must keep choosing in the same way, or the handler would be
  // removed from the wrong list.
  if (const engine::EventInfo* e = class_->event()) e->add(&component, handler_);
  else class_->wiredEvent()->wiredEvent(&component)->AddDynamicListener(handler_);
}

void TriggerAdapter::Detach(engine::Component& component) {
  if (const engine::EventInfo* e = class_->event()) e->remove(&component, handler_);
  else class_->wiredEvent()->wiredEvent(&component)->RemoveDynamicListener(handler_);
}

void TriggerAdapter::TriggerEvent(std::span<const engine::Value> eventArgs) {
  const TriggerOptions& options = class_->row().trigger;
  // Logged ahead of the event-name test, so the line appears even when nothing is emitted. An
  // event without values logs an empty text after the colon.
  if (!options.paramLogName.empty() && engine::Log::Enabled())
    engine::Log::Info(Bracketed(options.paramLogName) + "Triggering event with param: " +
                          (eventArgs.empty() ? std::string() : eventArgs[0].ToString()),
                      this);
  // A node without an event name has nowhere to send to, so the array is not even built.
  if (!eventName.empty()) {
    // An event without values sends the component itself as the single element: Joystick's
    // OnPointDown emits the joystick, its OnPressed emits the Vector2. Otherwise the values are
    // copied into a list of their own, because the span only borrows them from the caller while
    // the array is shared and may outlive this call.
    engine::ValueArray args = eventArgs.empty() ? engine::MakeArgs({engine::Value(parent.get())})
                                                : std::make_shared<engine::ValueList>(eventArgs.begin(), eventArgs.end());
    MonoEventNode::TriggerEvent(std::move(args));
  }
  if (!options.afterEmitLog.empty()) engine::Log::Info(options.afterEmitLog, this);
}

void TriggerAdapter::Bind(engine::TypeBuilder<TriggerAdapter>& t) {
  t.Field("parent", &TriggerAdapter::parent).Private();
}

SKATE_REGISTER_TYPE(TriggerAdapter)

}  // namespace skate::adapters
