#pragma once
// One row of the adapter table: everything that makes one node-event adapter class out of one of the
// two shapes. A Trigger row names a component class and one of its events; a Listener row names a
// component class, one of its methods and the method's parameter types (which pick the overload),
// and its gate. Members and types are named as reflection registers them, so that a row is resolved
// by name when the class is first used.
//
// The few adapters that depart from their shape do so through the options of their row.

#include <string_view>

#include "engine/reflect/value.h"

namespace skate::adapters {

enum class Shape { Trigger, Listener };

// How a Trigger hooks its component's event.
enum class Hook {
  Code,   // a code event (a callback list of the class or a base class)
  Wired,  // an editor-wired event field, which takes a run-time listener beside the authored ones
};

// When a Listener ignores an event; "active" is the node's object and all its ancestors switched on.
enum class Gate {
  V,  // visibility-gated: ignores it while onlyWorkOnVisiable is set and the object is inactive
  R,  // visibility-required: acts only with onlyWorkOnVisiable set and the object active
  A,  // active-only: ignores it while the object is inactive
  N,  // none: always acts
};

struct TriggerOptions {
  // The older form: skips the node base's creation step, so the event name is used exactly as set
  // and nothing is subscribed.
  bool olderForm = false;
  // The name in brackets of the look-up warning, when it is not the class name.
  std::string_view lookupLogName = {};
  // Also warns "find <class> component in parent!" when the component is found.
  bool logFound = false;
  // When set, each event is first logged as "[<name>] Triggering event with param: <first value>".
  std::string_view paramLogName = {};
  // An information line logged after each emission, whatever the event's values.
  std::string_view afterEmitLog = {};
};

struct ListenerOptions {
  // Fewer elements than parameters required: the parameters past this count are optional and take
  // an element only when it is exactly of their type (their default otherwise). -1: all required.
  int required = -1;
  // Logs "Called method ..." after a successful call.
  bool successLog = true;
  // The one text parameter shows numbers truncated to whole numbers.
  bool truncatingText = false;
  // The array is ignored: the method is always called with these arguments.
  engine::ValueList (*fixedArguments)() = nullptr;
  // An information line logged on every event, before anything else.
  std::string_view firstLog = {};
  // The older form: the target is the node's parent (one level up, not two), the elements must
  // already be of the parameter types, and the look-up and success texts are its own.
  bool olderForm = false;
};

struct AdapterRow {
  Shape shape;
  std::string_view component;   // registered class of the wrapped component
  std::string_view member;      // registered event (Trigger) or method (Listener)
  std::string_view parameters;  // parameter types, full registered names joined by ", "; empty: none
  Hook hook = Hook::Code;       // Triggers
  Gate gate = Gate::N;          // Listeners
  TriggerOptions trigger = {};
  ListenerOptions listener = {};
  std::string_view className = {};  // only when the class is not named <component>_<member>_<shape>
};

constexpr AdapterRow Trigger(std::string_view component, std::string_view event, std::string_view parameters,
                             Hook hook, TriggerOptions options = {}) {
  return AdapterRow{.shape = Shape::Trigger, .component = component, .member = event, .parameters = parameters,
                    .hook = hook, .trigger = options};
}

constexpr AdapterRow Listener(std::string_view component, std::string_view method, std::string_view parameters,
                              Gate gate, ListenerOptions options = {}, std::string_view className = {}) {
  return AdapterRow{.shape = Shape::Listener, .component = component, .member = method, .parameters = parameters,
                    .gate = gate, .listener = options, .className = className};
}

}  // namespace skate::adapters
