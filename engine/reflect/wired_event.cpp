/*
 * Calls an event's persistent listeners by looking up their methods by name, and registers the
 * types that events and enums need. WiredEvent::Invoke boxes its arguments and hands them to
 * InvokePersistent, which picks an overload on the target's type according to the listener's mode.
 * Lookup happens at every call, so a wrong method name shows up only then, as a logged error.
 */
#include "engine/reflect/wired_event.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(ListenerMode, EventDefined, Void, Object, Int, Float, String, Bool)

void PersistentListener::Bind(TypeBuilder<PersistentListener>& t) {
  t.Field("target", &PersistentListener::target);
  t.Field("method", &PersistentListener::method);
  t.Field("mode", &PersistentListener::mode);
  t.Field("argument", &PersistentListener::argument);
  t.Field("enabled", &PersistentListener::enabled);
}
SKATE_REGISTER_TYPE(PersistentListener)

void WiredEventBase::AddPersistentListener(engine::Object* target, std::string method, ListenerMode mode,
                                           Value argument) {
  PersistentListener l;
  l.target = target;
  l.method = std::move(method);
  l.mode = mode;
  l.argument = std::move(argument);
  persistent_.push_back(std::move(l));
}

// Serves both kinds of listener: persistent ones are named Type.method, run-time ones by a fixed
// text.
void WiredEventBase::ReportFailure(const std::string& listener, const std::exception& e) {
  Log::Error(fmt::format("[WiredEvent] Listener {} failed: {}", listener, e.what()));
}

namespace {

// None carries no type to compare, so it fits only parameters that are not value types: an object
// parameter takes it, an enum parameter does not.
bool ParamAccepts(const ParamInfo& p, const Value& v) {
  if (v.isNone()) return !p.type->isValueType();
  return p.type->IsAssignableFrom(v.type());
}

// Called only for Int to Bool, as the caller deals with the other modes first.
TypeKind ModeKind(ListenerMode mode) {
  switch (mode) {
    case ListenerMode::Int: return TypeKind::Int;
    case ListenerMode::Float: return TypeKind::Float;
    case ListenerMode::String: return TypeKind::String;
    case ListenerMode::Bool: return TypeKind::Bool;
    default: return TypeKind::Object;
  }
}

}  // namespace

void WiredEventBase::InvokePersistent(std::span<const Value> eventArgs) const {
  // A listener may change the list (rare, but an editor tool might); work on a copy.
  std::vector<PersistentListener> listeners = persistent_;
  for (const PersistentListener& l : listeners) {
    if (!l.enabled || l.method.empty()) continue;
    engine::Object* target = l.target.get();
    if (!target) continue;  // a listener whose target is missing does nothing
    const MethodInfo* chosen = nullptr;
    std::vector<Value> args;
    // The first match in the order of FindMethods wins, since every mismatch continues and only a
    // match reaches the break.
    for (const MethodInfo* m : target->type()->FindMethods(l.method)) {
      if (m->access != Access::Public) continue;
      if (l.mode == ListenerMode::EventDefined) {
        if (m->params.size() != eventArgs.size()) continue;
        bool ok = true;
        for (size_t i = 0; i < eventArgs.size() && ok; ++i) ok = ParamAccepts(m->params[i], eventArgs[i]);
        if (!ok) continue;
        chosen = m;
        args.assign(eventArgs.begin(), eventArgs.end());
      } else if (l.mode == ListenerMode::Void) {
        if (!m->params.empty()) continue;
        chosen = m;
      } else {
        if (m->params.size() != 1) continue;
        const TypeInfo* pt = m->params[0].type;
        // Object mode checks the argument itself, as the parameter may want a more derived class.
        // The other modes compare the parameter's kind exactly: with overloads taking float and
        // int, mode Int skips the float one and chooses the int one.
        if (l.mode == ListenerMode::Object ? !(pt->isEngineObject() && ParamAccepts(m->params[0], l.argument))
                                           : pt->kind() != ModeKind(l.mode))
          continue;
        chosen = m;
        args = {l.argument};
      }
      break;
    }
    if (!chosen) {
      Log::Error(fmt::format("[WiredEvent] No method {} with matching parameters on {}", l.method,
                             target->type()->name()));
      continue;
    }
    try {
      chosen->Invoke(target, std::span<const Value>(args.data(), args.size()));
    } catch (const std::exception& e) {
      ReportFailure(target->type()->name() + "." + l.method, e);
    }
  }
}

namespace detail {
// The name is the key: no parameters give "WiredEvent", an int and a bool give their type names
// inside "<...>", joined by a comma. Events over Ref<X> and X* build the same name, so the lookup
// must come before Add.
const TypeInfo* WiredEventType(std::vector<const TypeInfo*> params) {
  std::string name = "WiredEvent";
  if (!params.empty()) {
    name += "<";
    for (size_t i = 0; i < params.size(); ++i) name += (i ? ", " : "") + params[i]->name();
    name += ">";
  }
  if (const TypeInfo* t = TypeRegistry::Get().FindExact(name)) return t;
  struct WiredTag {};
  TypeInfo& t = TypeRegistry::Get().Add(name, TypeKind::WiredEvent, typeid(WiredTag));
  return &t;
}

const TypeInfo* DefineEnum(const char* name, const std::type_info& cpp, std::initializer_list<EnumMember> members) {
  TypeInfo& t = TypeRegistry::Get().Add(name, TypeKind::Enum, cpp);
  t.setValueType(true);
  for (const auto& m : members) t.addEnumMember(m.name, m.value);
  // Needs the type to be registered already, because the boxed default points back to it. The
  // default is the number 0, whether or not a member has that value.
  t.setDefaultValue(Value::Enum(&t, 0));
  return &t;
}
}  // namespace detail

}  // namespace engine
