#pragma once
// Editor-wired events: an event field whose listeners come partly from data (persistent listeners:
// a target object or component, a method name, and either the event's own arguments or one fixed
// argument) and partly from code (run-time listeners). Invoke calls the persistent listeners, then
// the run-time ones; a failing listener is caught and logged, and the others still run.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/delegate.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/reflect/value_traits.h"

namespace engine {

template <class T>
class TypeBuilder;

// Where a persistent listener's argument comes from.
enum class ListenerMode { EventDefined = 0, Void = 1, Object = 2, Int = 3, Float = 4, String = 5, Bool = 6 };
SKATE_DECLARE_ENUM(ListenerMode)

struct PersistentListener : Record {
  SKATE_TYPE(PersistentListener, Record)
  Ref<engine::Object> target;  // a scene object or a component
  std::string method;
  ListenerMode mode = ListenerMode::EventDefined;
  Value argument;  // the fixed argument of the modes Object to Bool
  bool enabled = true;

  static void Bind(TypeBuilder<PersistentListener>& t);
};

class WiredEventBase {
 public:
  WiredEventBase() = default;
  WiredEventBase(const WiredEventBase& o) : persistent_(o.persistent_) {}
  WiredEventBase& operator=(const WiredEventBase& o) {
    persistent_ = o.persistent_;
    return *this;
  }
  virtual ~WiredEventBase() = default;

  std::vector<PersistentListener>& persistent() { return persistent_; }
  const std::vector<PersistentListener>& persistent() const { return persistent_; }
  size_t persistentCount() const { return persistent_.size(); }
  virtual size_t runtimeCount() const = 0;
  virtual std::vector<const TypeInfo*> parameterTypes() const = 0;

  void AddPersistentListener(engine::Object* target, std::string method, ListenerMode mode = ListenerMode::EventDefined,
                             Value argument = Value());

  // A run-time listener without arguments. An event that carries arguments refuses it (ReflectError),
  // as such a listener cannot take them.
  virtual void AddVoidListener(Delegate<void()> listener) = 0;
  virtual void RemoveVoidListener(const Delegate<void()>& listener) = 0;
  // A run-time listener that takes the event's arguments boxed, for code that reaches the event by
  // name. An equal handler (the same key) removes it again, and only it.
  virtual void AddDynamicListener(const DynamicHandler& handler) = 0;
  virtual void RemoveDynamicListener(const DynamicHandler& handler) = 0;

 protected:
  void InvokePersistent(std::span<const Value> eventArgs) const;
  static void ReportFailure(const std::string& listener, const std::exception& e);

  std::vector<PersistentListener> persistent_;
};

template <class... A>
class WiredEvent : public WiredEventBase {
 public:
  using Listener = Delegate<void(A...)>;

  WiredEvent() = default;
  // A copy carries the authored (persistent) listeners only: run-time listeners belong to the code
  // that added them to this particular event.
  WiredEvent(const WiredEvent& o) : WiredEventBase(o) {}
  WiredEvent& operator=(const WiredEvent& o) {
    WiredEventBase::operator=(o);
    return *this;
  }

  void AddListener(Listener l) {
    if (l) runtime_.push_back(std::move(l));
  }
  template <class C, class M>
  void AddListener(C* obj, M method) { AddListener(Listener::Bind(obj, method)); }
  void RemoveListener(const Listener& l) {
    for (size_t i = runtime_.size(); i-- > 0;)
      if (runtime_[i] == l) {
        runtime_.erase(runtime_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  template <class C, class M>
  void RemoveListener(C* obj, M method) { RemoveListener(Listener::Bind(obj, method)); }
  void RemoveAllListeners() { runtime_.clear(); }

  size_t runtimeCount() const override { return runtime_.size(); }
  std::vector<const TypeInfo*> parameterTypes() const override { return {TypeOf<std::decay_t<A>>()...}; }

  void AddVoidListener(Delegate<void()> listener) override {
    if constexpr (sizeof...(A) == 0) {
      AddListener(std::move(listener));
    } else {
      (void)listener;
      throw ReflectError("The event carries arguments; a listener without arguments cannot be added");
    }
  }
  void RemoveVoidListener(const Delegate<void()>& listener) override {
    if constexpr (sizeof...(A) == 0) RemoveListener(listener);
    else (void)listener;
  }

  void AddDynamicListener(const DynamicHandler& handler) override {
    AddListener(Listener::WithKey(
        [handler](A... args) {
          if (!handler.isAlive()) return;
          std::array<Value, sizeof...(A)> boxed{Box<std::decay_t<A>>(args)...};
          handler(std::span<const Value>(boxed.data(), boxed.size()));
        },
        handler.key()));
  }
  void RemoveDynamicListener(const DynamicHandler& handler) override {
    RemoveListener(Listener::WithKey([](A...) {}, handler.key()));
  }

  void Invoke(A... args) const {
    if (!persistent_.empty()) {
      std::array<Value, sizeof...(A)> boxed{Box<std::decay_t<A>>(args)...};
      InvokePersistent(std::span<const Value>(boxed.data(), boxed.size()));
    }
    if (runtime_.empty()) return;
    std::vector<Listener> snapshot = runtime_;
    for (const Listener& l : snapshot) {
      if (!l.isAlive()) continue;
      try {
        l(args...);
      } catch (const std::exception& e) {
        ReportFailure("run-time listener", e);
      }
    }
  }

 private:
  std::vector<Listener> runtime_;
};

// Registered type of an editor-wired event: kind WiredEvent, named after its arguments.
namespace detail {
const TypeInfo* WiredEventType(std::vector<const TypeInfo*> params);
}
template <class... A>
struct TypeOfImpl<WiredEvent<A...>> {
  static const TypeInfo* Get() {
    static const TypeInfo* t = detail::WiredEventType({TypeOf<std::decay_t<A>>()...});
    return t;
  }
};

}  // namespace engine
