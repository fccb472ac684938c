#pragma once
// The binder's event kinds: EventToMethod and EventToField attach one handler to a plain callback
// or an editor-wired event of the source component. A handler runs inside the raise with the
// callback's own arguments; its failures are caught and logged, so the raiser always goes on.

namespace skate {

class BindingData;
class ObjectBinder;

// Subscribes an event binding by its kind; nothing when it is already subscribed or a component is
// missing. Failures are logged and leave the binding unsubscribed.
void SubscribeEventBinding(const ObjectBinder& binder, BindingData& binding);

// Removes the binding's handler from the component it was added to (when that still exists). The
// binding always ends unsubscribed.
void DropEventSubscription(const ObjectBinder& binder, BindingData& binding);

}  // namespace skate
