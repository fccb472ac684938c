#pragma once
// The registered class of one adapter: a row of the adapter table made into a type of the registry,
// under the adapter's class name, that scenes add like any other component. Every instance of the
// class is its shape's component (TriggerAdapter or ListenerAdapter) carrying this row.
//
// The wrapped class and member are resolved by name on first use, once the whole registry is in
// place: a row whose class, member or parameter types are not registered as the row says stays
// unresolved, its adapters log the error and do nothing.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_info.h"
#include "game/adapters/adapter_row.h"

namespace skate::adapters {

class AdapterClass {
 public:
  explicit AdapterClass(const AdapterRow& row);
  AdapterClass(const AdapterClass&) = delete;
  AdapterClass& operator=(const AdapterClass&) = delete;

  const AdapterRow& row() const { return row_; }
  const std::string& name() const { return name_; }
  const engine::TypeInfo* type() const { return type_; }
  // "[<class name>] ", the start of every log text of the adapter.
  const std::string& logPrefix() const { return logPrefix_; }

  // Resolves the row on the first call; true when it resolved.
  bool Resolve() const {
    if (!attempted_) ResolveNow();
    return error_.empty();
  }
  // Why the row did not resolve (empty when it did or was not tried).
  const std::string& error() const { return error_; }

  // After a successful Resolve():
  const engine::TypeInfo* component() const { return component_; }
  const engine::EventInfo* event() const { return event_; }            // code-event Triggers
  const engine::FieldInfo* wiredEvent() const { return wiredEvent_; }  // editor-wired Triggers
  const engine::MethodInfo* method() const { return method_; }         // Listeners
  // Elements a Listener's array must hold: the row's count, or the method's parameter count.
  size_t requiredCount() const { return required_; }

  // Every adapter class, in table order.
  static const std::vector<const AdapterClass*>& All();
  static const AdapterClass* Find(std::string_view name);

 private:
  void ResolveNow() const;
  std::string ResolveTrigger() const;
  std::string ResolveListener() const;

  AdapterRow row_;
  std::string name_;
  std::string logPrefix_;
  engine::TypeInfo* type_ = nullptr;

  mutable bool attempted_ = false;
  mutable std::string error_;
  mutable const engine::TypeInfo* component_ = nullptr;
  mutable const engine::EventInfo* event_ = nullptr;
  mutable const engine::FieldInfo* wiredEvent_ = nullptr;
  mutable const engine::MethodInfo* method_ = nullptr;
  mutable size_t required_ = 0;
};

// Registers a class for each row (called once, for the adapter table).
void RegisterAdapterClasses(std::span<const AdapterRow> rows);

// Parameter types as rows write them: full registered names joined by ", ".
std::string JoinTypeNames(std::span<const engine::TypeInfo* const> types);

}  // namespace skate::adapters
