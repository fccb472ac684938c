#pragma once
// One authored link of the object binder: a source member and a target member on two scene
// objects, each addressed by component type name and member name, and the kind of link between
// them. The hierarchy paths let a binding find its objects again after a reference went missing.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/scene_object.h"
#include "engine/reflect/delegate.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_macros.h"

namespace skate {

enum class BindingType : int32_t {
  FieldToField = 0,    // copy on each execution
  FieldToMethod = 1,   // call with the field's value on each execution
  MethodToField = 2,   // call, store the result on each execution
  MethodToMethod = 3,  // call, pass the result on each execution
  EventToMethod = 4,   // subscribe once; the method runs inside every raise
  EventToField = 5,    // subscribe once; the field is updated on every raise
};
SKATE_DECLARE_ENUM(BindingType)

enum class PathBindingMode : int32_t {
  Relative = 0,       // from the binder's own object down to the object
  SceneAbsolute = 1,  // from an object found by name in the loaded scenes down to the object
};
SKATE_DECLARE_ENUM(PathBindingMode)

std::string BindingTypeName(BindingType type);
std::string PathModeName(PathBindingMode mode);

// The handler an event binding attached, and where. Run-time state: a copy of a binding starts
// unsubscribed, and assigning authored data over a binding keeps the binding's own subscription, so
// that one attached handler is always owned by exactly one record.
struct EventSubscription {
  using PlainHandler = engine::DynamicHandler;  // on a plain callback
  using WiredListener = engine::Delegate<void()>;  // on an editor-wired event

  bool subscribed = false;
  std::variant<std::monostate, PlainHandler, WiredListener> handler;
  engine::Ref<engine::Component> source;  // the component the handler was added to
  const engine::EventInfo* event = nullptr;       // the plain callback it was added to
  const engine::FieldInfo* wiredField = nullptr;  // or the editor-wired event field

  EventSubscription() = default;
  EventSubscription(const EventSubscription&) {}
  EventSubscription& operator=(const EventSubscription&) { return *this; }
  EventSubscription(EventSubscription&& o) noexcept { TakeFrom(o); }
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    if (this != &o) TakeFrom(o);
    return *this;
  }
  void Forget() {
    subscribed = false;
    handler = std::monostate{};
    source.reset();
    event = nullptr;
    wiredField = nullptr;
  }

 private:
  void TakeFrom(EventSubscription& o) noexcept {
    subscribed = o.subscribed;
    handler = std::move(o.handler);
    source = o.source;
    event = o.event;
    wiredField = o.wiredField;
    o.Forget();
  }
};

class BindingData : public engine::Record {
  SKATE_TYPE(BindingData, engine::Record)

 public:
  bool isEnabled = true;
  engine::Ref<engine::SceneObject> sourceObject;
  std::string sourcePath;
  PathBindingMode sourcePathMode = PathBindingMode::Relative;
  std::string sourceComponent;
  std::string sourceField;   // read by FieldToField and FieldToMethod
  std::string sourceMethod;  // called without arguments by MethodToField and MethodToMethod
  std::string sourceEvent;   // a plain callback or an editor-wired event field
  engine::Ref<engine::SceneObject> targetObject;
  std::string targetPath;
  PathBindingMode targetPathMode = PathBindingMode::Relative;
  std::string targetComponent;
  std::string targetField;   // written by FieldToField, MethodToField and EventToField
  std::string targetMethod;  // called by FieldToMethod, MethodToMethod and EventToMethod
  bool allowLossyConversions = false;
  BindingType bindingType = BindingType::FieldToField;

  EventSubscription eventHandler;  // run time only, never authored
  bool isEventSubscribed() const { return eventHandler.subscribed; }

  // Both paths from the present objects, each under its side's mode. A side whose object is missing
  // keeps its path, so that the object can still be found there once it exists.
  void UpdatePaths(const engine::SceneObject* referenceObject);
  // Each side whose object is missing and whose path is not empty is looked up by its path.
  void RefreshReferences(engine::SceneObject* referenceObject);
  // A different object is stored and the paths recomputed; the same object changes nothing.
  void ReplaceSourceObject(engine::SceneObject* newSource, const engine::SceneObject* referenceObject);
  void ReplaceTargetObject(engine::SceneObject* newTarget, const engine::SceneObject* referenceObject);

  // "FieldToField: Racer.Mover -> Racer.Follower", with both paths on two more lines when asked.
  std::string Describe(bool withPaths) const;
  // Equal authored content (the run-time subscription is not compared).
  bool SameAuthoredData(const BindingData& other) const;

  static void Bind(engine::TypeBuilder<BindingData>& t);
};

// Component addressing: the first component of the named registered type (or derived from it) on
// the object; a name that no registered type has goes to the object's own look-up by type name.
engine::Component* FindComponentByTypeName(const engine::SceneObject* object, std::string_view typeName);

}  // namespace skate
