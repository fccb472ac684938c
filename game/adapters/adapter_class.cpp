/*
 * Turns adapter rows into registry types whose factories build trigger or listener components tied
 * to their row. Registration stores only the row, its name and its type; the wrapped component and
 * member are looked up by the first Resolve(), so they may be registered later than the adapter.
 * ResolveNow() finds the component, then the shape's own lookup finds the member and returns an
 * empty text on success or the error to keep.
 */
#include "game/adapters/adapter_class.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/component.h"
#include "game/adapters/argument_conversion.h"
#include "game/adapters/listener_adapter.h"
#include "game/adapters/trigger_adapter.h"

namespace skate::adapters {
namespace {

// Allocated on first use and never deleted, so the pointers held by Ordered() and by the type
// factories stay valid until the process ends.
std::vector<std::unique_ptr<AdapterClass>>& Owned() {
  static auto* classes = new std::vector<std::unique_ptr<AdapterClass>>();
  return *classes;
}
std::vector<const AdapterClass*>& Ordered() {
  static auto* classes = new std::vector<const AdapterClass*>();
  return *classes;
}

std::string ClassName(const AdapterRow& row) {
  if (!row.className.empty()) return std::string(row.className);
  // Without an explicit name, component Door and member Opened of a trigger row give
  // "Door_Opened_Trigger".
  return fmt::format("{}_{}_{}", row.component, row.member, row.shape == Shape::Trigger ? "Trigger" : "Listener");
}

}  // namespace

std::string JoinTypeNames(std::span<const engine::TypeInfo* const> types) {
  std::string out;
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) out += ", ";
    out += types[i] ? types[i]->name() : "?";
  }
  return out;
}

// logPrefix_ is built from name_, so name_ must stay declared before it in the class: members
// initialize in declaration order.
AdapterClass::AdapterClass(const AdapterRow& row) : row_(row), name_(ClassName(row)), logPrefix_("[" + name_ + "] ") {
  const bool trigger = row.shape == Shape::Trigger;
  const engine::TypeInfo* base = trigger ? TriggerAdapter::StaticType() : ListenerAdapter::StaticType();
  type_ = &engine::TypeRegistry::Get().Add(name_, engine::TypeKind::Object,
                                          trigger ? typeid(TriggerAdapter) : typeid(ListenerAdapter));
  type_->setBase(base);
  // The factories capture this, so the object must keep its address for as long as the type can
  // create instances.
  if (trigger)
    type_->setFactory([this] { return std::unique_ptr<engine::Reflected>(new TriggerAdapter(*this)); });
  else
    type_->setFactory([this] { return std::unique_ptr<engine::Reflected>(new ListenerAdapter(*this)); });
}

void AdapterClass::ResolveNow() const {
  // Set before any check, so a failed row is not looked up again and its first error stands.
  attempted_ = true;
  const engine::TypeInfo* c = engine::TypeRegistry::Get().FindExact(row_.component);
  if (!c || !c->IsA(engine::Component::StaticType())) {
    error_ = fmt::format("The component class {} is not registered", row_.component);
    return;
  }
  // Must be set before the member lookups, which search it. It stays set when they fail, so go by
  // Resolve() and not by this pointer.
  component_ = c;
  error_ = row_.shape == Shape::Trigger ? ResolveTrigger() : ResolveListener();
}

std::string AdapterClass::ResolveTrigger() const {
  if (row_.hook == Hook::Code) {
    const engine::EventInfo* e = component_->FindEvent(row_.member);
    if (!e) return fmt::format("{} has no event {}", row_.component, row_.member);
    // The match is on text, spacing included: a row written "A,B" does not match an event carrying
    // "A, B".
    const std::string carried = JoinTypeNames(e->params);
    if (carried != row_.parameters)
      return fmt::format("The event {}.{} carries ({}), not ({})", row_.component, row_.member, carried, row_.parameters);
    event_ = e;
    return {};
  }
  const engine::FieldInfo* f = component_->FindField(row_.member);
  if (!f || !f->wiredEvent) return fmt::format("{} has no editor-wired event {}", row_.component, row_.member);
  // Parameters "bool" expect the field type "WiredEvent<bool>"; an empty list expects plain
  // "WiredEvent".
  const std::string expected =
      row_.parameters.empty() ? std::string("WiredEvent") : fmt::format("WiredEvent<{}>", row_.parameters);
  if (f->type->name() != expected)
    return fmt::format("The event {}.{} is a {}, not a {}", row_.component, row_.member, f->type->name(), expected);
  wiredEvent_ = f;
  return {};
}

std::string AdapterClass::ResolveListener() const {
  // Overloads share a name, so the first one whose joined parameter types equal the row's text is
  // taken.
  for (const engine::MethodInfo* m : component_->FindMethods(row_.member)) {
    std::vector<const engine::TypeInfo*> types;
    for (const engine::ParamInfo& p : m->params) types.push_back(p.type);
    if (JoinTypeNames(types) == row_.parameters) {
      method_ = m;
      break;
    }
  }
  if (!method_) return fmt::format("{} has no method {}({})", row_.component, row_.member, row_.parameters);
  if (method_->params.size() > ListenerAdapter::kMaxParameters)
    return fmt::format("{}.{} takes more than {} parameters", row_.component, row_.member,
                       ListenerAdapter::kMaxParameters);
  // Rows with fixed arguments skip this check; for others, a single parameter without a conversion
  // rejects the row.
  if (!row_.listener.fixedArguments)
    for (const engine::ParamInfo& p : method_->params)
      if (!IsConvertibleParameter(p.type))
        return fmt::format("No argument converts to the {} parameter of {}.{}", p.type->name(), row_.component,
                           row_.member);
  const int required = row_.listener.required;
  // A negative count means every parameter: -1 on a method with three gives 3, while 0 stays 0.
  required_ = required >= 0 ? static_cast<size_t>(required) : method_->params.size();
  return {};
}

const std::vector<const AdapterClass*>& AdapterClass::All() { return Ordered(); }

// Searches in table order, so the first of two equal names wins; an unknown name gives null.
const AdapterClass* AdapterClass::Find(std::string_view name) {
  for (const AdapterClass* c : Ordered())
    if (c->name() == name) return c;
  return nullptr;
}

void RegisterAdapterClasses(std::span<const AdapterRow> rows) {
  for (const AdapterRow& row : rows) {
    // Growing the vector moves the owning pointers, not the classes themselves, so the raw
    // pointers taken below stay valid.
    Owned().push_back(std::make_unique<AdapterClass>(row));
    Ordered().push_back(Owned().back().get());
  }
}

}  // namespace skate::adapters
