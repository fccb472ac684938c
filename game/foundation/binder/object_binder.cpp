/*
 * Carries out a list of bindings between components of scene objects. Lifecycle hooks and changes
 * to the list schedule a pass at the end of the frame; it checks each enabled binding, then runs
 * it as a value binding or subscribes it to its source event. A value binding reads a field or
 * calls a method, converts the result through ValueConversion, and writes a field or calls a
 * method. The fixed step reruns value bindings and looks again for missing objects, as the flags
 * ask. A subscription has to be dropped before its record is erased or its source object is
 * replaced.
 */
#include "game/foundation/binder/object_binder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/binder/event_bindings.h"
#include "game/foundation/binder/method_selection.h"
#include "game/foundation/binder/value_conversion.h"

namespace skate {

using engine::Component;
using engine::FieldInfo;
using engine::Log;
using engine::MethodInfo;
using engine::Value;

namespace {

// A field that is not public counts as absent: callers get null as for an unknown name and give up
// without a log line.
const FieldInfo* PublicField(const engine::TypeInfo* type, const std::string& name) {
  const FieldInfo* f = type->FindField(name);
  return f && f->isPublic() ? f : nullptr;
}

std::string NameOf(const engine::Ref<engine::SceneObject>& o) { return o ? o->name() : std::string("[Missing]"); }

bool IsEventKind(BindingType t) { return t == BindingType::EventToMethod || t == BindingType::EventToField; }

bool TargetsMethod(BindingType t) {
  return t == BindingType::FieldToMethod || t == BindingType::MethodToMethod || t == BindingType::EventToMethod;
}

// The one public method of that name that a value binding calls without arguments; none when no
// method has the name. Several of that name cannot be told apart.
const MethodInfo* SourceMethod(const engine::TypeInfo* type, const std::string& name) {
  std::vector<const MethodInfo*> methods = PublicMethodsNamed(type, name);
  if (methods.empty()) return nullptr;
  // RunGuarded catches this and logs it as an error, so an ambiguous source name stops this
  // binding and not the pass.
  if (methods.size() > 1) throw engine::ReflectError("Ambiguous match found for '" + name + "'.");
  return methods.front();
}

}  // namespace

void ObjectBinder::Detail(const std::string& line) const {
  if (enableDetailedLogging) Log::Info(line, this);
}

void ObjectBinder::DetailWarning(const std::string& line) const {
  if (enableDetailedLogging) Log::Warning(line, this);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ObjectBinder::OnCreate() {
  engine::SceneObject* self = &sceneObject();
  for (BindingData& b : bindings) {
    // Objects are resolved first so that the paths are taken from them; the automatic rebinding
    // below then overrides both.
    if (usePathBinding) {
      b.RefreshReferences(self);
      b.UpdatePaths(self);
    }
    if (autoRebindSource) {
      b.sourceObject = self;
      // The path is emptied because it would still name the replaced object. With an empty path,
      // ExecuteBinding and RebindMissingObjects do not treat a lost object as one to be found
      // again.
      if (usePathBinding) b.sourcePath.clear();
    }
    if (autoRebindTarget) {
      b.targetObject = self;
      if (usePathBinding) b.targetPath.clear();
      Detail("[ObjectBinder] Auto-rebind target for binding between " + NameOf(b.sourceObject) + " and " +
             NameOf(b.targetObject));
    }
  }
}

// Also brings back event subscriptions: OnDisable dropped them and the pass subscribes again.
void ObjectBinder::OnEnable() { SchedulePass(); }

void ObjectBinder::OnStart() {
  // This pass comes on top of the one from OnEnable, so with the flag on a source method may be
  // called twice at startup.
  if (executeOnStart) SchedulePass();
}

void ObjectBinder::OnDisable() { DropAllSubscriptions(); }

void ObjectBinder::OnDestroy() { DropAllSubscriptions(); }

void ObjectBinder::SchedulePass() {
  // Routines run only on active objects; enabling the binder again schedules its pass.
  if (!attached() || !sceneObject().activeInHierarchy()) return;
  // Each call starts its own routine and requests are not merged: two AddBinding calls in one
  // frame lead to two passes over the whole list.
  StartRoutine(PassAtEndOfFrame());
}

engine::Routine ObjectBinder::PassAtEndOfFrame() {
  co_await engine::EndOfFrame();
  ExecuteBindings();
}

void ObjectBinder::DropAllSubscriptions() {
  for (BindingData& b : bindings) DropEventSubscription(*this, b);
}

// ---------------------------------------------------------------------------------------------
// Passes and fixed steps

void ObjectBinder::ExecuteBindings() {
  // By index: a called method may add or remove bindings.
  for (size_t i = 0; i < bindings.size(); ++i) ExecuteBinding(bindings[i]);
}

void ObjectBinder::ExecuteBinding(BindingData& b) {
  if (!b.isEnabled) {
    // Clearing isEnabled does not drop the subscription by itself; that happens when the next pass
    // reaches this branch.
    if (b.isEventSubscribed()) {
      DropEventSubscription(*this, b);
      Detail("[ObjectBinder] Unsubscribed event for disabled binding: " + Describe(b));
    }
    return;
  }
  if (usePathBinding && attached()) {
    b.RefreshReferences(&sceneObject());
    // A missing object with an empty path is let through here and refused by IsBindingValid below.
    if (!b.sourceObject && !b.sourcePath.empty()) {
      DetailWarning(fmt::format("[ObjectBinder] Failed to rebind source object at path ({}): {}",
                                PathModeName(b.sourcePathMode), b.sourcePath));
      return;
    }
    if (!b.targetObject && !b.targetPath.empty()) {
      DetailWarning(fmt::format("[ObjectBinder] Failed to rebind target object at path ({}): {}",
                                PathModeName(b.targetPathMode), b.targetPath));
      return;
    }
  }
  if (!IsBindingValid(b)) {
    DetailWarning("[ObjectBinder] Skipped binding execution due to invalid state: " + Describe(b));
    return;
  }
  // Must stay the last use of b: a called method may change the list and leave the reference
  // without a valid record.
  if (IsEventKind(b.bindingType))
    SubscribeEventBinding(*this, b);
  else
    RunGuarded(b);
}

void ObjectBinder::OnFixedStep() {
  // Either flag alone is enough to look for missing objects when usePathBinding is on, whereas
  // value bindings also need isRealtimeUpdate.
  if (!isRealtimeUpdate && !autoCheckMissingReferences) return;
  for (size_t i = 0; i < bindings.size(); ++i) {
    // Fetched anew for each index, because the previous binding's methods may have moved the
    // list's storage.
    BindingData& b = bindings[i];
    if (usePathBinding) RebindMissingObjects(b);
    if (isRealtimeUpdate && b.isEnabled && !IsEventKind(b.bindingType)) ExecuteRealtime(b);
  }
}

void ObjectBinder::RebindMissingObjects(BindingData& b) {
  engine::SceneObject* self = &sceneObject();
  // Both flags are taken before any refresh, as one RefreshReferences call may fill in both
  // objects. Tested later, targetMissing could be false for a target that was just found, and its
  // log line would be lost.
  const bool sourceMissing = !b.sourceObject && !b.sourcePath.empty();
  const bool targetMissing = !b.targetObject && !b.targetPath.empty();
  if (sourceMissing) {
    b.RefreshReferences(self);
    if (b.sourceObject)
      Detail(fmt::format("[ObjectBinder] Rebound source object to {} using path ({}): {}", b.sourceObject->name(),
                         PathModeName(b.sourcePathMode), b.sourcePath));
  }
  if (targetMissing) {
    b.RefreshReferences(self);
    if (b.targetObject)
      Detail(fmt::format("[ObjectBinder] Rebound target object to {} using path ({}): {}", b.targetObject->name(),
                         PathModeName(b.targetPathMode), b.targetPath));
  }
  if ((sourceMissing || targetMissing) && b.isEventSubscribed()) {
    // Follow the object now found: the old handler goes, a new one is attached at once.
    DropEventSubscription(*this, b);
    if (b.isEnabled) SubscribeEventBinding(*this, b);
  }
}

void ObjectBinder::ExecuteRealtime(BindingData& b) {
  if (!IsBindingValid(b)) {
    DetailWarning("[ObjectBinder] Skipped binding execution due to invalid state: " + Describe(b));
    return;
  }
  RunGuarded(b);
}

// Checks objects, components and, for method targets, the method's name. Field names and source
// methods are not checked here; a missing one makes the binding end silently later, in
// FieldToField and its siblings.
bool ObjectBinder::IsBindingValid(const BindingData& b) const {
  if (!b.sourceObject || !b.targetObject) return false;
  Component* source = FindComponentByTypeName(b.sourceObject.get(), b.sourceComponent);
  Component* target = FindComponentByTypeName(b.targetObject.get(), b.targetComponent);
  if (!source || !target) return false;
  if (!TargetsMethod(b.bindingType)) return true;
  // Without a source type or event this just asks whether a method can be picked at all; the
  // choice by type follows in FieldToMethod or MethodToMethod.
  if (!SelectTargetMethod(target, b.targetMethod, nullptr, nullptr, enableDetailedLogging)) return false;
  // A component driving an animator is not ready for calls until its animator is assigned.
  if (const FieldInfo* animator = target->type()->FindField("animator"); animator && animator->get(target).isNull()) {
    DetailWarning("[ObjectBinder] Target component " + target->type()->shortName() + " has unassigned animator field");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Value bindings

void ObjectBinder::RunGuarded(BindingData& binding) {
  // The called methods may change the binding list; work on a copy of the record.
  const BindingData b = binding;
  // Exceptions derived from std::exception, including those from the called methods, end here as a
  // log line, so the loops in ExecuteBindings and OnFixedStep go on to the next binding.
  try {
    RunValueBinding(b);
  } catch (const std::exception& e) {
    Log::Error("[ObjectBinder] Error executing binding " + Describe(b) + ": " + e.what(), this);
  }
}

void ObjectBinder::RunValueBinding(const BindingData& b) {
  Component* source = FindComponentByTypeName(b.sourceObject.get(), b.sourceComponent);
  Component* target = FindComponentByTypeName(b.targetObject.get(), b.targetComponent);
  if (!source || !target) return;
  switch (b.bindingType) {
    case BindingType::FieldToField: FieldToField(b, *source, *target); break;
    case BindingType::FieldToMethod: FieldToMethod(b, *source, *target); break;
    case BindingType::MethodToField: MethodToField(b, *source, *target); break;
    case BindingType::MethodToMethod: MethodToMethod(b, *source, *target); break;
    default: break;
  }
}

void ObjectBinder::FieldToField(const BindingData& b, Component& source, Component& target) {
  const FieldInfo* from = PublicField(source.type(), b.sourceField);
  const FieldInfo* to = PublicField(target.type(), b.targetField);
  if (!from || !to) return;
  Value value = from->get(&source);
  if (!ValueConversion::IsTypeCompatible(from->type, to->type)) {
    Log::Warning("[ObjectBinder] Type incompatible between " + from->type->shortName() + " and " +
                     to->type->shortName(),
                 this);
    return;
  }
  std::optional<Value> converted = ValueConversion::ConvertValue(value, to->type, &b, enableDetailedLogging);
  // No result means the conversion was refused, and the field keeps its value. With lossy
  // conversions off, a Float 2.5 bound for an Int field would become 2 and convert back to 2.0, so
  // nothing is written. A result holding an empty Value is different: it is written.
  if (!converted) return;
  to->set(&target, *converted);
  Detail(fmt::format("[ObjectBinder] Field to Field: {} ({}) -> {} ({})", from->name, value.ToString(), to->name,
                     converted->ToString()));
}

void ObjectBinder::FieldToMethod(const BindingData& b, Component& source, Component& target) {
  const FieldInfo* from = PublicField(source.type(), b.sourceField);
  if (!from) return;
  const MethodInfo* method = SelectTargetMethod(&target, b.targetMethod, from->type, nullptr, enableDetailedLogging);
  if (!method) return;
  PassToMethod(b, target, *method, from->get(&source), from->type, from->name, false);
}

void ObjectBinder::MethodToField(const BindingData& b, Component& source, Component& target) {
  const MethodInfo* method = SourceMethod(source.type(), b.sourceMethod);
  const FieldInfo* to = PublicField(target.type(), b.targetField);
  if (!method || !to) return;
  // The call comes before the type check, so the source method's effects happen even when its
  // result cannot be stored.
  Value result = method->Invoke(&source, std::span<const Value>());
  if (!ValueConversion::IsTypeCompatible(method->returnType, to->type)) {
    Log::Warning("[ObjectBinder] Type mismatch between method return type and field type", this);
    return;
  }
  std::optional<Value> converted = ValueConversion::ConvertValue(result, to->type, &b, enableDetailedLogging);
  if (!converted) return;
  to->set(&target, *converted);
  Detail(fmt::format("[ObjectBinder] Method to Field: {}() -> {} ({})", method->name, to->name,
                     converted->ToString()));
}

void ObjectBinder::MethodToMethod(const BindingData& b, Component& source, Component& target) {
  const MethodInfo* from = SourceMethod(source.type(), b.sourceMethod);
  if (!from) return;
  Value result = from->Invoke(&source, std::span<const Value>());
  // Chosen after the source method has run, by its declared return type and not by the result.
  const MethodInfo* to = SelectTargetMethod(&target, b.targetMethod, from->returnType, nullptr, enableDetailedLogging);
  if (!to) return;
  PassToMethod(b, target, *to, result, from->returnType, from->name, true);
}

void ObjectBinder::PassToMethod(const BindingData& b, Component& target, const MethodInfo& method, const Value& value,
                                const engine::TypeInfo* valueType, const std::string& sourceLabel, bool fromMethod) {
  // Three outcomes: one compatible parameter receives the converted value; an incompatible one, or
  // two or more parameters, gives a warning and no call; no parameters means a plain call that
  // drops the value. A field bound to a method without parameters thus acts as a trigger on each
  // run.
  if (method.params.size() == 1 && ValueConversion::IsTypeCompatible(valueType, method.params[0].type)) {
    std::optional<Value> argument =
        ValueConversion::ConvertValue(value, method.params[0].type, &b, enableDetailedLogging);
    if (!argument) return;
    method.Invoke(&target, {*argument});
    if (fromMethod)
      Detail(fmt::format("[ObjectBinder] Method to Method: {}() -> {}({})", sourceLabel, method.name,
                         argument->ToString()));
    else
      Detail(fmt::format("[ObjectBinder] Field to Method: {} ({}) -> {}({})", sourceLabel, value.ToString(),
                         method.name, argument->ToString()));
  } else if (!method.params.empty()) {
    Log::Warning("[ObjectBinder] Method parameter mismatch for " + b.targetMethod, this);
  } else {
    method.Invoke(&target, std::span<const Value>());
    if (fromMethod)
      Detail("[ObjectBinder] Method to Method (no params): " + sourceLabel + "() -> " + method.name + "()");
    else
      Detail("[ObjectBinder] Field to Method (no params): " + sourceLabel + " -> " + method.name + "()");
  }
}

// ---------------------------------------------------------------------------------------------
// Public operations

void ObjectBinder::AddBinding(BindingData newBinding) {
  // Taken on the local copy, before it joins the list. A binder that is not attached has no object
  // to pass, so the paths are left as they came.
  if (usePathBinding && attached()) newBinding.UpdatePaths(&sceneObject());
  bindings.push_back(std::move(newBinding));
  // The pass covers the whole list, so older value bindings run again too.
  SchedulePass();
}

void ObjectBinder::RemoveBinding(const BindingData& binding) {
  // Identity is tried first so that, of two bindings with equal data, the caller's own record
  // goes. A copy has another address and falls back to the first match by data.
  auto it = std::find_if(bindings.begin(), bindings.end(), [&](const BindingData& b) { return &b == &binding; });
  if (it == bindings.end())
    it = std::find_if(bindings.begin(), bindings.end(),
                      [&](const BindingData& b) { return b.SameAuthoredData(binding); });
  if (it == bindings.end()) return;
  DropEventSubscription(*this, *it);
  // The argument may refer to this very record, so it must not be read after the erase.
  bindings.erase(it);
}

void ObjectBinder::RefreshBindings() {
  // Dropped first, while the records still hold the objects their handlers were attached to.
  DropAllSubscriptions();
  if (usePathBinding && attached()) {
    for (BindingData& b : bindings) {
      b.RefreshReferences(&sceneObject());
      b.UpdatePaths(&sceneObject());
    }
  }
  // On an inactive binder this does nothing, and the subscriptions stay off until it is enabled.
  SchedulePass();
}

void ObjectBinder::ReplaceGameObject(engine::SceneObject* oldObject, engine::SceneObject* newObject) {
  if (!oldObject || !newObject) return;
  const engine::SceneObject* self = attached() ? &sceneObject() : nullptr;
  bool touched = false;
  for (BindingData& b : bindings) {
    // Both are recorded before either changes: a binding from oldObject to itself gets newObject
    // on both ends.
    const bool source = b.sourceObject.get() == oldObject;
    const bool target = b.targetObject.get() == oldObject;
    if (!source && !target) continue;
    touched = true;
    // Before the objects change, so the handler leaves the source it was attached to.
    DropEventSubscription(*this, b);
    if (source) {
      b.ReplaceSourceObject(newObject, self);
      Detail(fmt::format("[ObjectBinder] Replaced source object {} with {}, new path ({}): {}", oldObject->name(),
                         newObject->name(), PathModeName(b.sourcePathMode), b.sourcePath));
    }
    if (target) {
      b.ReplaceTargetObject(newObject, self);
      Detail(fmt::format("[ObjectBinder] Replaced target object {} with {}, new path ({}): {}", oldObject->name(),
                         newObject->name(), PathModeName(b.targetPathMode), b.targetPath));
    }
  }
  // One pass serves all the changed bindings and subscribes the enabled event bindings dropped
  // above.
  if (touched) SchedulePass();
}

void ObjectBinder::UpdateAllBindingPaths() {
  const engine::SceneObject* self = attached() ? &sceneObject() : nullptr;
  for (BindingData& b : bindings) {
    b.UpdatePaths(self);
    Detail(fmt::format("[ObjectBinder] Updated paths: source ({})={}, target ({})={}", PathModeName(b.sourcePathMode),
                       b.sourcePath, PathModeName(b.targetPathMode), b.targetPath));
  }
}

// Only reports: nothing is resolved or changed, and the lines come out even with
// enableDetailedLogging off. Component, method and field names are not checked.
void ObjectBinder::ValidateBindings() {
  for (const BindingData& b : bindings) {
    Log::Info("[ObjectBinder] Validating binding: " + BindingTypeName(b.bindingType), this);
    if (!b.sourceObject) {
      Log::Warning("[ObjectBinder] Source object is null", this);
      if (usePathBinding && !b.sourcePath.empty())
        Log::Warning(fmt::format("[ObjectBinder] Source path ({}): {}", PathModeName(b.sourcePathMode), b.sourcePath),
                     this);
    }
    if (!b.targetObject) {
      Log::Warning("[ObjectBinder] Target object is null", this);
      if (usePathBinding && !b.targetPath.empty())
        Log::Warning(fmt::format("[ObjectBinder] Target path ({}): {}", PathModeName(b.targetPathMode), b.targetPath),
                     this);
    }
  }
}

// The cache is one static shared by all binders, so this empties it for the others too.
void ObjectBinder::ClearConversionCache() {
  ValueConversion::ClearCache();
  Log::Info("[ObjectBinder] Conversion cache cleared", this);
}

// Reflection receives these names as strings, so renaming a C++ member does not rename them here.
// Detail, DetailWarning and Describe are left unregistered although they are public in C++.
void ObjectBinder::Bind(engine::TypeBuilder<ObjectBinder>& t) {
  t.Field("bindings", &ObjectBinder::bindings);
  t.Field("isRealtimeUpdate", &ObjectBinder::isRealtimeUpdate);
  t.Field("autoRebindSource", &ObjectBinder::autoRebindSource);
  t.Field("autoRebindTarget", &ObjectBinder::autoRebindTarget);
  t.Field("executeOnStart", &ObjectBinder::executeOnStart);
  t.Field("usePathBinding", &ObjectBinder::usePathBinding)
      .Header("Path Binding")
      .Tooltip("Enable path-based binding to prevent missing references");
  t.Field("autoCheckMissingReferences", &ObjectBinder::autoCheckMissingReferences)
      .Tooltip("Check for missing references every frame in runtime");
  t.Field("enableDetailedLogging", &ObjectBinder::enableDetailedLogging).Header("Debug");
  t.Method("ExecuteBindings", &ObjectBinder::ExecuteBindings);
  t.Method("AddBinding", &ObjectBinder::AddBinding, {"newBinding"});
  t.Method("RemoveBinding", &ObjectBinder::RemoveBinding, {"binding"});
  t.Method("RefreshBindings", &ObjectBinder::RefreshBindings);
  t.Method("ReplaceGameObject", &ObjectBinder::ReplaceGameObject, {"oldObject", "newObject"});
  t.Method("UpdateAllBindingPaths", &ObjectBinder::UpdateAllBindingPaths);
  t.Method("ValidateBindings", &ObjectBinder::ValidateBindings);
  t.Method("ClearConversionCache", &ObjectBinder::ClearConversionCache);
}

SKATE_REGISTER_TYPE(ObjectBinder)

}  // namespace skate
