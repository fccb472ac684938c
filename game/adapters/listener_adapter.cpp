/*
 * Runs a bus event through a chain of checks and, if they all pass, calls the reflected method on
 * the target component. ExecuteNode drives the chain: gate, target object, class resolution,
 * component, then Call, which builds the arguments and invokes. Each step stops the chain by
 * returning; a closed gate is silent, while the other failures are logged. The adapter's behaviour
 * comes from its shared AdapterClass and the row behind it, and no result is kept from one event
 * to the next. The order matters, because the component type and method are read only after
 * Resolve has succeeded.
 */
#include "game/adapters/listener_adapter.h"

#include <array>
#include <exception>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/adapters/argument_conversion.h"

namespace skate::adapters {

// The first log line precedes the gate on purpose, so it appears even for events the gate then
// ignores.
void ListenerAdapter::ExecuteNode(const engine::ValueArray& args) {
  const ListenerOptions& options = class_->row().listener;
  if (!options.firstLog.empty()) engine::Log::Info(options.firstLog, this);
  if (!GateLetsThrough()) return;
  engine::SceneObject* target = TargetObject();
  if (!target) return;
  // Resolving comes after the gate and target checks, so an ignored event costs no name look-up.
  // It must precede TargetComponent and Call, which dereference the component type and the method
  // without a test.
  if (!class_->Resolve()) {
    engine::Log::Error(class_->logPrefix() + class_->error(), this);
    return;
  }
  // A null needs no message here, since TargetComponent has already logged the warning.
  if (engine::Component* component = TargetComponent(*target)) Call(*component, args);
}

bool ListenerAdapter::GateLetsThrough() const {
  const bool active = sceneObject().activeInHierarchy();
  switch (class_->row().gate) {
    // V and R differ in how they treat the flag: with onlyWorkOnVisiable off, V acts whether or
    // not the object is active and R does not act at all. With the flag on, both act only when the
    // object is active.
    case Gate::V: return !(onlyWorkOnVisiable && !active);
    case Gate::R: return onlyWorkOnVisiable && active;
    case Gate::A: return active;
    case Gate::N: return true;
  }
  return true;
}

engine::SceneObject* ListenerAdapter::TargetObject() const {
  engine::SceneObject* parent = sceneObject().parent();
  // Older listeners sit directly under their target, so one level up is enough and a missing
  // parent has its own wording.
  if (class_->row().listener.olderForm) {
    if (!parent) engine::Log::Warning(class_->logPrefix() + "Parent not found!", this);
    return parent;
  }
  // Either missing level ends in null, so a node at the root and a node whose parent is at the
  // root get the same warning.
  engine::SceneObject* target = parent ? parent->parent() : nullptr;
  if (!target)
    engine::Log::Warning(
        class_->logPrefix() + "Target object not found! Expected hierarchy: Target -> NodeEvents -> This Node", this);
  return target;
}

engine::Component* ListenerAdapter::TargetComponent(engine::SceneObject& target) const {
  engine::Component* component = target.GetComponent(class_->component());
  if (!component) {
    const std::string& wrapped = class_->component()->name();
    engine::Log::Warning(class_->logPrefix() + (class_->row().listener.olderForm ? "Parent does not have " + wrapped
                                                                                 : "Target object does not have " + wrapped) +
                             "!",
                         this);
  }
  return component;
}

// Failures in conversion and in the called method end in the same log line, as both run inside one
// try block. The component must be of the class that owns the resolved method.
void ListenerAdapter::Call(engine::Component& component, const engine::ValueArray& args) const {
  const ListenerOptions& options = class_->row().listener;
  const engine::MethodInfo& method = *class_->method();
  const size_t count = method.params.size();
  // The event's array pointer may be null, which counts as an array with no elements.
  const size_t got = args ? args->size() : 0;
  try {
    // Tested before the event's element count, so an empty or null array does not stop a method
    // with fixed arguments.
    if (options.fixedArguments) {
      const engine::ValueList fixed = options.fixedArguments();
      method.invoke(&component, fixed);
      if (options.successLog && engine::Log::Enabled())
        Info("Called method " + method.name + " with " + std::to_string(fixed.size()) + " typed arguments");
      return;
    }
    // A method without parameters is called whatever the event carries; the elements are simply
    // not looked at.
    if (count == 0) {
      method.invoke(&component, {});
      if (options.successLog && engine::Log::Enabled()) Info("Called method " + method.name);
      return;
    }
    // Only a shortage is refused. For a "Component, String" method with both required, an array of
    // one element logs "requires 2 arguments, but got 1", while an array of three has its last
    // element ignored.
    const size_t required = class_->requiredCount();
    if (got < required) {
      engine::Log::Warning(class_->logPrefix() + "Method " + method.name + " requires " + std::to_string(required) +
                               " arguments, but got " + std::to_string(got),
                           this);
      return;
    }
    // Fixed storage avoids allocating an argument list on each event. The loop writes one slot per
    // parameter, so the method's parameter count must not exceed kMaxParameters.
    std::array<engine::Value, kMaxParameters> converted;
    static const engine::Value kAbsent;
    for (size_t i = 0; i < count; ++i) {
      const engine::Value& element = i < got ? (*args)[i] : kAbsent;
      const engine::TypeInfo* type = method.params[i].type;
      // The order sets precedence: position decides first, so an optional parameter gets the
      // lenient rule even in the older form, and the older form in turn outranks truncating text.
      // With three parameters, required 1 and an array of two, index 0 is converted, index 1 is
      // taken only if its type matches, and index 2 gets its default.
      if (i >= required) converted[i] = OptionalArgument(element, type);
      else if (options.olderForm) converted[i] = ExactArgument(element, type);
      else if (options.truncatingText) converted[i] = TruncatingText(element);
      else converted[i] = ConvertArgument(element, type);
    }
    // The span covers only the first count slots, so the unused rest of the array never reaches
    // the method.
    method.invoke(&component, std::span<const engine::Value>(converted.data(), count));
    // The success line is built only when the log is on: this runs for every bus event.
    if (!options.successLog || !engine::Log::Enabled()) return;
    // The older form reports the size of the event's array, the newer one the required count. For
    // a one-parameter method sent three elements, that is "with 3 arguments" against "with 1 typed
    // arguments".
    if (options.olderForm) Info("Called method " + method.name + " with " + std::to_string(got) + " arguments");
    else Info("Called method " + method.name + " with " + std::to_string(required) + " typed arguments");
  } catch (const std::exception& e) {
    // The exception must stop here: letting it out of ExecuteNode would keep the node base from
    // re-emitting the array to later nodes.
    engine::Log::Error(class_->logPrefix() + "Failed to call method " + method.name + ": " + e.what(), this);
  } catch (...) {
    engine::Log::Error(class_->logPrefix() + "Failed to call method " + method.name + ": unknown failure", this);
  }
}

void ListenerAdapter::Info(const std::string& rest) const {
  engine::Log::Info(class_->logPrefix() + rest, this);
}

SKATE_REGISTER_TYPE(ListenerAdapter)

}  // namespace skate::adapters
