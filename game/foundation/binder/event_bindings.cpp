/*
 * Connects a raised event on one component to a method call or field update on another, and takes
 * the connection away again. Subscribing finds both components by type name, looks for a plain
 * callback first and an editor-wired event field second, then attaches a handler that holds the
 * target by reference and tests it for null on every raise. What was attached, and where, goes
 * into the binding's eventHandler, because removal works from that record and not from the
 * authored names. Plain callbacks can hand their arguments to a method; editor-wired events are
 * listened to without values.
 */
#include "game/foundation/binder/event_bindings.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/log/log.h"
#include "engine/reflect/wired_event.h"
#include "game/foundation/binder/method_selection.h"
#include "game/foundation/binder/object_binder.h"
#include "game/foundation/binder/value_conversion.h"

namespace skate {
namespace {

using engine::Component;
using engine::EventInfo;
using engine::FieldInfo;
using engine::Log;
using engine::MethodInfo;
using engine::TypeInfo;
using engine::Value;

// A field that exists but is not public is reported as absent, so callers have a single null case
// to handle.
const FieldInfo* PublicField(const TypeInfo* type, const std::string& name) {
  const FieldInfo* f = type->FindField(name);
  return f && f->isPublic() ? f : nullptr;
}

// The test of `address` matters because WiredEventOf calls it without checking.
const FieldInfo* WiredEventField(const TypeInfo* type, const std::string& name) {
  const FieldInfo* f = PublicField(type, name);
  return f && f->type && f->type->kind() == engine::TypeKind::WiredEvent && f->address ? f : nullptr;
}

// The result points into the source component, so it is fetched again for each use and not stored
// in the binding; callers test it for null.
engine::WiredEventBase* WiredEventOf(const FieldInfo& field, Component& source) {
  return static_cast<engine::WiredEventBase*>(field.address(&source));
}

std::string HandlerTypeName(const EventInfo& e) {
  return e.params.empty() ? std::string("Callback") : "Callback<" + e.ParamTypeNames() + ">";
}

// --- a method called with the callback's arguments -------------------------------------------

// Where one argument of the target method comes from.
struct ArgumentSource {
  // Event passes the raised value as it is, EventConverted converts it during the raise, and Fixed
  // uses the value stored in the plan.
  enum class From { Event, EventConverted, Fixed };
  From from = From::Fixed;
  const TypeInfo* type = nullptr;  // the parameter's
  Value fixed;                     // Fixed: the declared default or the type's default
};

// Everything a plain callback's handler needs during a raise, worked out once at subscription. The
// handler's lambda holds it through a shared_ptr, so copies of the handler share one plan.
struct MethodCall {
  engine::Ref<ObjectBinder> binder;
  engine::Ref<Component> target;
  const MethodInfo* method = nullptr;
  // Copied when subscribing: changing the binding's flag later has no effect on a handler that is
  // already attached.
  bool allowLossy = false;
  // One entry for each parameter of the method, in declaration order.
  std::vector<ArgumentSource> arguments;

  void Run(std::span<const Value> eventArgs) const;
};

// Arguments by position: the callback's own value when the declared types are the same, converted
// when they are compatible, the parameter type's default otherwise; parameters past the callback's
// take their declared default. Callback values past the method's parameters are not passed.
std::vector<ArgumentSource> PlanArguments(const EventInfo& event, const MethodInfo& method) {
  // For a callback passing (int) and a method taking (int, bool = true), the plan is Event for the
  // first parameter and Fixed true for the second.
  std::vector<ArgumentSource> plan;
  for (size_t i = 0; i < method.params.size(); ++i) {
    const engine::ParamInfo& p = method.params[i];
    ArgumentSource a;
    a.type = p.type;
    if (i < event.params.size()) {
      // Types are compared by pointer, so an exact match skips the conversion on every raise.
      if (event.params[i] == p.type)
        a.from = ArgumentSource::From::Event;
      else if (ValueConversion::IsTypeCompatible(event.params[i], p.type))
        a.from = ArgumentSource::From::EventConverted;
      else
        a.fixed = p.type->DefaultValue();
    } else {
      a.fixed = p.defaultValue ? *p.defaultValue : p.type->DefaultValue();
    }
    plan.push_back(std::move(a));
  }
  return plan;
}

void MethodCall::Run(std::span<const Value> eventArgs) const {
  Component* component = target.get();
  if (!component) {
    Log::Warning("[ObjectBinder] Target became null during event execution");
    return;
  }
  // The binder may be gone while the handler is still attached; the call then goes ahead without
  // detailed logging.
  const bool detailed = binder && binder->detailed();
  // Argument conversion is inside the try as well as the call, so a failure in either is logged
  // and does not reach the raiser.
  try {
    // Most targets take a few parameters: their arguments stay on the stack.
    constexpr size_t kInline = 4;
    std::array<Value, kInline> inlineArgs;
    std::vector<Value> heapArgs;
    Value* args = inlineArgs.data();
    // Four parameters still fit the array; a fifth moves all of them to the vector. Both
    // containers are declared outside this branch because `args` points into one of them until
    // Invoke returns.
    if (arguments.size() > kInline) {
      heapArgs.resize(arguments.size());
      args = heapArgs.data();
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
      const ArgumentSource& a = arguments[i];
      // The index test comes before any read of eventArgs, so a raise with fewer values than
      // planned cannot read past the span.
      if (a.from == ArgumentSource::From::Fixed || i >= eventArgs.size()) {
        args[i] = a.fixed;
      } else if (a.from == ArgumentSource::From::Event) {
        args[i] = eventArgs[i];
      } else {
        std::optional<Value> converted = ValueConversion::ConvertValue(eventArgs[i], a.type, allowLossy, detailed);
        // One refused argument cancels the whole call, including arguments that were already
        // prepared.
        if (!converted) return;  // refused: the target is left as it is
        args[i] = std::move(*converted);
      }
    }
    // The span is sized by the plan and not by the array, so unused inline slots are not passed as
    // extra arguments.
    method->Invoke(component, std::span<const Value>(args, arguments.size()));
  } catch (const std::exception& e) {
    Log::Error("[ObjectBinder] Error invoking " + method->name + ": " + e.what());
  }
}

// Attaches a handler to a plain callback. The argument plan is built before the handler is added,
// so an exception while planning leaves nothing attached.
void SubscribePlainToMethod(const ObjectBinder& binder, BindingData& b, Component& source, Component& target,
                            const EventInfo& event, const MethodInfo& method) {
  try {
    const std::string handlerType = HandlerTypeName(event);
    binder.Detail("<color=magenta>[ObjectBinder]</color> Creating delegate for " + handlerType);
    binder.Detail(fmt::format("<color=magenta>[ObjectBinder]</color> Event has {} parameters: {}", event.params.size(),
                              event.ParamTypeNames()));
    auto call = std::make_shared<MethodCall>();
    // The reference needs a non-const binder, but Run does no more with it than read detailed().
    call->binder = const_cast<ObjectBinder*>(&binder);
    call->target = &target;
    // Kept as a bare pointer, so the method description must outlive the handler.
    call->method = &method;
    call->allowLossy = b.allowLossyConversions;
    call->arguments = PlanArguments(event, method);
    engine::DynamicHandler handler = engine::DynamicHandler::WithKey(
        [call](std::span<const Value> args) { call->Run(args); }, engine::DelegateKey::Unique(), &binder);
    binder.Detail("<color=green>[ObjectBinder]</color> Successfully created dynamic delegate for " + handlerType);
    // The handler is added first and moved into the binding afterwards; the other way round, an
    // emptied handler would be added. The stored one is what DropEventSubscription passes to
    // remove.
    event.add(&source, handler);
    b.eventHandler.handler = std::move(handler);
    b.eventHandler.source = &source;
    b.eventHandler.event = &event;
    // Without this flag DropEventSubscription would skip the removal, and SubscribeEventBinding
    // would attach a second handler.
    b.eventHandler.subscribed = true;
    Log::Info("[ObjectBinder] Subscribed to Plenix event " + b.sourceEvent + " -> method " + method.name + "(" +
              method.ParamTypeNames() + ")");
  } catch (const std::exception& e) {
    Log::Error("[ObjectBinder] Failed to bind Plenix event " + b.sourceEvent + ": " + e.what());
    b.eventHandler.Forget();
  }
}

// --- a method called by an editor-wired event, which passes no value --------------------------

void InvokeWithoutEventValue(const ObjectBinder* binder, Component* component, const MethodInfo* method) {
  // Trace lines are dropped once the binder is gone; errors still go to the log directly.
  auto detail = [&](const std::string& line) {
    if (binder) binder->Detail(line);
  };
  detail("<color=cyan>[ObjectBinder]</color> === Enhanced InvokeTargetMethod ===");
  // The trace runs before the null check below, so it has to cope with a missing component or
  // method itself.
  detail("<color=cyan>[ObjectBinder]</color> targetComp: " + (component ? component->name() : std::string()));
  detail("<color=cyan>[ObjectBinder]</color> targetMethod: " + (method ? method->name : std::string()));
  detail("<color=cyan>[ObjectBinder]</color> parameter:  (type: )");
  if (!component || !method) {
    Log::Error("[ObjectBinder] Null component or method - cannot invoke");
    return;
  }
  detail(fmt::format("<color=yellow>[ObjectBinder]</color> Method expects {} parameters", method->params.size()));
  for (size_t i = 0; i < method->params.size(); ++i)
    detail(fmt::format("<color=yellow>[ObjectBinder]</color>   Param {}: {} {}", i,
                       method->params[i].type->shortName(), method->params[i].name));
  try {
    // The argument list follows the parameter count: none for a parameterless method, one default
    // value for a single parameter.
    if (method->params.empty()) {
      method->Invoke(component, {});
      detail("<color=green>[ObjectBinder]</color> SUCCESS: Method invoked with 0 parameters");
    } else if (method->params.size() == 1) {
      detail("<color=orange>[ObjectBinder]</color> Parameter is null, invoking with null");
      // What is passed is the parameter type's DefaultValue, whatever the trace line calls it; an
      // int parameter gets the int type's default.
      method->Invoke(component, {method->params[0].type->DefaultValue()});
    } else {
      detail("<color=orange>[ObjectBinder]</color> Parameter count mismatch or no parameters - invoking with null");
      method->Invoke(component, {});
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("<color=red>[ObjectBinder]</color> Exception in InvokeTargetMethod: ") + e.what());
    Log::Error("<color=red>[ObjectBinder]</color> Method: " + method->owner->shortName() + "." + method->name);
    Log::Error("<color=red>[ObjectBinder]</color> Expected params: " + method->ParamTypeNames());
    Log::Error("<color=red>[ObjectBinder]</color> Actual param:  = ");
  }
}

// Attaches a listener to an editor-wired event. The listener receives no value from the raise, so
// InvokeWithoutEventValue decides what the method is given.
void SubscribeWiredToMethod(const ObjectBinder& binder, BindingData& b, Component& source, Component& target,
                            const FieldInfo& field, const MethodInfo& method) {
  engine::WiredEventBase* event = WiredEventOf(field, source);
  if (!event) return;
  // The refusal thrown below lands in this function's own catch, which logs it and leaves the
  // binding unsubscribed.
  try {
    // Called without an event value, a method of two or more parameters fails on every raise:
    // refuse it now rather than report a subscription that can never work.
    if (event->parameterTypes().empty() && method.params.size() > 1)
      throw engine::ReflectError(fmt::format("{} expects {} parameters; the event passes none", method.name,
                                             method.params.size()));
    engine::Ref<ObjectBinder> owner(const_cast<ObjectBinder*>(&binder));
    // The listener outlives this call, so it captures references and a pointer by value, never the
    // function's own parameters by reference.
    engine::Ref<Component> targetRef(&target);
    const MethodInfo* m = &method;
    auto listener = engine::Delegate<void()>::WithKey(
        [owner, targetRef, m] {
          // InvokeWithoutEventValue catches failures of the method itself; this outer try covers
          // its trace lines, which run before that.
          try {
            InvokeWithoutEventValue(owner.get(), targetRef.get(), m);
          } catch (const std::exception& e) {
            Log::Error(std::string("[ObjectBinder] Error invoking target method from KeltoEvent: ") + e.what());
          }
        },
        engine::DelegateKey::Unique(), &binder);
    // As with plain callbacks, add before the move below, so that the event and the binding both
    // hold the listener.
    event->AddVoidListener(listener);
    b.eventHandler.handler = std::move(listener);
    b.eventHandler.source = &source;
    b.eventHandler.wiredField = &field;
    b.eventHandler.subscribed = true;
    Log::Info("[ObjectBinder] Subscribed to KeltoEvent " + b.sourceEvent + " -> method " + method.name + "(" +
              method.ParamTypeNames() + ")");
  } catch (const std::exception& e) {
    Log::Error("[ObjectBinder] Failed to bind KeltoEvent " + b.sourceEvent + ": " + e.what());
    b.eventHandler.Forget();
  }
}

void SubscribeToMethod(const ObjectBinder& binder, BindingData& b, Component& source, Component& target) {
  const EventInfo* event = source.type()->FindEvent(b.sourceEvent);
  // For an editor-wired event `event` is null here, so no value type guides the choice: between
  // overloads Hit(int) and Hit(), the parameterless Hit() is taken.
  const MethodInfo* method = SelectTargetMethod(&target, b.targetMethod, nullptr, event, binder.detailed());
  if (!method) {
    Log::Warning("[ObjectBinder] Could not find suitable method " + b.targetMethod + " on " +
                 target.type()->shortName());
    return;
  }
  // When a plain callback and an editor-wired field share the name, the plain callback wins.
  if (event) {
    SubscribePlainToMethod(binder, b, source, target, *event, *method);
  } else if (const FieldInfo* wired = WiredEventField(source.type(), b.sourceEvent)) {
    SubscribeWiredToMethod(binder, b, source, target, *wired, *method);
  } else {
    Log::Warning("[ObjectBinder] Could not find event " + b.sourceEvent + " on " + source.type()->shortName());
  }
}

// --- a field updated on every raise -------------------------------------------------------------

// A new value of a type the table below does not name: its default, a new record or an empty list.
std::optional<Value> NewValueOf(const TypeInfo* type) {
  if (type->isValueType()) return type->DefaultValue();
  // Value types were handled above; a record type that cannot be created falls through and ends as
  // nullopt.
  if (type->kind() == engine::TypeKind::Record && type->canCreate()) {
    std::unique_ptr<engine::Reflected> made = type->Create();
    // Ownership passes from the unique_ptr to the shared_ptr; the downcast relies on the kind test
    // above.
    return Value::FromRecord(std::shared_ptr<engine::Record>(static_cast<engine::Record*>(made.release())));
  }
  if (type->isList() && type != engine::types::ValueArray())
    return Value::List(type, std::make_shared<engine::ValueList>());
  // Tells UpdateField that there is no value to offer; it then warns and leaves the field alone.
  return std::nullopt;
}

// Gives the field a new value chosen by its type alone, since the raise supplies none. The flag
// affects nothing but the wording of the error message.
void UpdateField(Component* component, const FieldInfo& field, bool fromWiredEvent) {
  if (!component) {
    Log::Warning("[ObjectBinder] Target became null during event execution");
    return;
  }
  try {
    Value next;
    switch (field.type->kind()) {
      // Sets and does not toggle: a second raise leaves the field true.
      case engine::TypeKind::Bool: next = Value(true); break;
      case engine::TypeKind::Int: {
        // Wraps at the top of the range, as unchecked integer arithmetic does.
        uint32_t bits = static_cast<uint32_t>(field.get(component).asInt()) + 1u;
        // 2147483647 becomes 0x80000000 and casts back to -2147483648; the same sum in signed int
        // would be undefined behaviour.
        next = Value(static_cast<int>(bits));
        break;
      }
      case engine::TypeKind::String: next = Value("Event triggered at " + engine::Clock::Now().ToString()); break;
      case engine::TypeKind::Float: next = Value(field.get(component).asFloat() + 1.0f); break;
      default: {
        std::optional<Value> made = NewValueOf(field.type);
        if (!made) {
          Log::Warning("[ObjectBinder] Cannot set default value for field type " + field.type->shortName());
          return;
        }
        next = std::move(*made);
      }
    }
    // The one place where the field is written, so an earlier return or exception leaves its old
    // value.
    field.set(component, next);
  } catch (const std::exception& e) {
    Log::Error(std::string(fromWiredEvent ? "[ObjectBinder] Error setting field value from KeltoEvent: "
                                          : "[ObjectBinder] Error setting field value: ") +
               e.what());
  }
}

// Mirrors SubscribeToMethod for a field target, with the plain callback again tried before the
// editor-wired event.
void SubscribeToField(const ObjectBinder& binder, BindingData& b, Component& source, Component& target) {
  const EventInfo* event = source.type()->FindEvent(b.sourceEvent);
  const FieldInfo* field = PublicField(target.type(), b.targetField);
  engine::Ref<Component> targetRef(&target);
  // Both must exist. If the field is missing, control runs on to the look-up below, whose warning
  // covers either name.
  if (event && field) {
    try {
      // UpdateField has no use for arguments, so a callback that passes some is refused; the
      // exception is caught and logged below.
      if (!event->params.empty())
        throw engine::ReflectError(fmt::format("{} passes {} arguments; a field update takes none",
                                               HandlerTypeName(*event), event->params.size()));
      engine::DynamicHandler handler = engine::DynamicHandler::WithKey(
          [targetRef, field](std::span<const Value>) { UpdateField(targetRef.get(), *field, false); },
          engine::DelegateKey::Unique(), &binder);
      event->add(&source, handler);
      b.eventHandler.handler = std::move(handler);
      b.eventHandler.source = &source;
      b.eventHandler.event = event;
      b.eventHandler.subscribed = true;
      Log::Info("[ObjectBinder] Subscribed to Plenix event " + b.sourceEvent + " -> field " + b.targetField);
    } catch (const std::exception& e) {
      Log::Error(std::string("[ObjectBinder] Failed to bind Plenix event to field: ") + e.what());
      b.eventHandler.Forget();
    }
    // Also reached after a failure: a plain callback that could not be bound is not tried again as
    // an editor-wired event.
    return;
  }
  const FieldInfo* wired = WiredEventField(source.type(), b.sourceEvent);
  if (!wired || !field) {
    Log::Warning("[ObjectBinder] Could not find event " + b.sourceEvent + " or field " + b.targetField);
    return;
  }
  engine::WiredEventBase* wiredEvent = WiredEventOf(*wired, source);
  if (!wiredEvent) return;
  try {
    // `field` is captured as a pointer to its description, while the component goes through a
    // reference that UpdateField receives as null once the target is gone.
    auto listener = engine::Delegate<void()>::WithKey(
        [targetRef, field] { UpdateField(targetRef.get(), *field, true); }, engine::DelegateKey::Unique(), &binder);
    wiredEvent->AddVoidListener(listener);
    b.eventHandler.handler = std::move(listener);
    b.eventHandler.source = &source;
    b.eventHandler.wiredField = wired;
    b.eventHandler.subscribed = true;
    Log::Info("[ObjectBinder] Subscribed to KeltoEvent " + b.sourceEvent + " -> field " + b.targetField);
  } catch (const std::exception& e) {
    Log::Error(std::string("[ObjectBinder] Failed to bind KeltoEvent to field: ") + e.what());
    b.eventHandler.Forget();
  }
}

}  // namespace

void SubscribeEventBinding(const ObjectBinder& binder, BindingData& b) {
  // The binding has room for one handler, so a second subscription would overwrite the record
  // needed to remove the first.
  if (b.isEventSubscribed()) return;
  Component* source = FindComponentByTypeName(b.sourceObject.get(), b.sourceComponent);
  Component* target = FindComponentByTypeName(b.targetObject.get(), b.targetComponent);
  // Nothing has been recorded yet, so a later call can try again once both components exist.
  if (!source || !target) return;
  // Binding kinds other than the two event kinds pass through with no effect.
  if (b.bindingType == BindingType::EventToMethod)
    SubscribeToMethod(binder, b, *source, *target);
  else if (b.bindingType == BindingType::EventToField)
    SubscribeToField(binder, b, *source, *target);
}

// Works from the recorded component and event, so the right handler is removed even if the
// binding's names or objects were edited after subscribing.
void DropEventSubscription(const ObjectBinder& binder, BindingData& b) {
  EventSubscription& s = b.eventHandler;
  Component* source = s.source.get();
  if (s.subscribed && source) {
    try {
      // The handler kind and its matching event pointer must both be present; they are stored
      // together when subscribing.
      if (auto* handler = std::get_if<EventSubscription::PlainHandler>(&s.handler); handler && s.event) {
        s.event->remove(source, *handler);
        binder.Detail("[ObjectBinder] Unsubscribed from Plenix event " + b.sourceEvent);
      } else if (auto* listener = std::get_if<EventSubscription::WiredListener>(&s.handler);
                 listener && s.wiredField) {
        if (engine::WiredEventBase* event = WiredEventOf(*s.wiredField, *source)) {
          event->RemoveVoidListener(*listener);
          binder.Detail("[ObjectBinder] Unsubscribed from KeltoEvent " + b.sourceEvent);
        }
      }
    } catch (const std::exception& e) {
      Log::Error("[ObjectBinder] Error unsubscribing from event " + b.sourceEvent + ": " + e.what());
    }
  }
  // Outside the try and the conditions, so the record is cleared even when the source is gone or
  // the removal threw.
  s.Forget();
}

}  // namespace skate
