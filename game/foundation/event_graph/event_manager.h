#pragma once
// The process-wide, string-keyed event bus. Publishers raise a key with a node id and a shared array
// of boxed values; every listener of that key receives both. Nodes of the event graph, their
// adapters and a few managers talk through it without holding references to each other.
//
// Delivery is synchronous for keys of up to 10 entries. A key with more is delivered two entries per
// frame by a routine, so that a crowded key spreads its work over several frames. Every key holds a
// shared do-nothing entry as its first entry; it counts in every count and can never be removed, so
// a key, once created, stays until Clear().
//
// A listener's failure (an exception, or a listener whose component has been destroyed) is dropped
// silently and never reaches the publisher or the other listeners. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/delegate.h"
#include "engine/reflect/value.h"

class EventManager {
 public:
  // A listener receives the emitting node's id (-1 for code-sent keys) and the arguments, which may
  // be null. Two listeners made from the same object and member function are equal, so a fresh one
  // unsubscribes the one that was subscribed.
  using Listener = engine::Delegate<void(int, const engine::ValueArray&)>;

  // Keys of more entries than this are delivered by the paced routine.
  static constexpr size_t kMaxSynchronousEntries = 10;

  EventManager() = delete;

  // Creates the key (with the do-nothing entry) when it is new, then appends the listener. An empty
  // listener adds no entry, though the key is still created.
  static void Subscribe(std::string_view eventName, Listener listener);
  template <class C, class M>
  static void Subscribe(std::string_view eventName, C* object, M method) {
    Subscribe(eventName, Listener::Bind(object, method));
  }

  // Removes the last entry equal to the listener; nothing when the key or such an entry is missing.
  static void Unsubscribe(std::string_view eventName, const Listener& listener);
  template <class C, class M>
  static void Unsubscribe(std::string_view eventName, C* object, M method) {
    Unsubscribe(eventName, Listener::Bind(object, method));
  }

  // Delivers (id, args) to the entries the key holds at this moment. Unknown keys are ignored.
  static void TriggerEvent(int id, std::string_view eventName, engine::ValueArray args);
  // The same with id -1; the form every code-sent key uses.
  static void TriggerEvent(std::string_view eventName, engine::ValueArray args);

  // Drops every key and subscription. Paced deliveries under way finish with what they hold.
  static void Clear();

  // True for a key in the table; stays true after every real listener has left.
  static bool HasEvent(std::string_view eventName);
  // Entries of the key, the do-nothing entry included; 0 for a key not in the table.
  static int GetSubscriberCount(std::string_view eventName);
  // Every key in the table, sorted.
  static std::vector<std::string> EventNames();
};
