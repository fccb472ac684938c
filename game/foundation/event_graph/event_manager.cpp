#include "game/foundation/event_graph/event_manager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routine/routine.h"
#include "game/foundation/event_graph/event_bus_host.h"

namespace {

using Listener = EventManager::Listener;
using Entries = std::vector<Listener>;

// Looks keys up by string_view without building a string per trigger.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
struct KeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

// Each key's entries are shared with the deliveries under way (their snapshot). A list is changed in
// place only while no delivery holds it; otherwise the change goes to a fresh copy.
using Table = std::unordered_map<std::string, std::shared_ptr<Entries>, KeyHash, KeyEqual>;

// Never destroyed: components may unsubscribe from static destructors at process exit.
Table& EventTable() {
  static Table* table = new Table();
  return *table;
}

const Listener& DoNothing() {
  static const Listener nothing =
      Listener::WithKey([](int, const engine::ValueArray&) {}, engine::DelegateKey::Unique());
  return nothing;
}

Entries& Writable(std::shared_ptr<Entries>& list) {
  if (list.use_count() > 1) list = std::make_shared<Entries>(*list);
  return *list;
}

// One entry under its failure guard: a throw, or a listener whose object is gone, is dropped silently.
void CallGuarded(const Listener& listener, int id, const engine::ValueArray& args) noexcept {
  if (!listener.isAlive()) return;
  try {
    listener(id, args);
  } catch (...) {
  }
}

void DeliverNow(const Entries& entries, int id, const engine::ValueArray& args) {
  for (const Listener& listener : entries) CallGuarded(listener, id, args);
}

// Two entries per frame: entries 0 and 1 inside the publisher's call, 2 and 3 on the next frame, and
// so on. Parameters by value: the routine outlives the trigger call.
engine::Routine DeliverPaced(std::shared_ptr<const Entries> snapshot, int id, engine::ValueArray args) {
  const Entries& entries = *snapshot;
  for (size_t i = 0; i < entries.size(); ++i) {
    CallGuarded(entries[i], id, args);
    if (i % 2 == 1 && i + 1 < entries.size()) co_await engine::NextFrame();
  }
}

}  // namespace

void EventManager::Subscribe(std::string_view eventName, Listener listener) {
  Table& table = EventTable();
  auto it = table.find(eventName);
  if (it == table.end())
    it = table.emplace(std::string(eventName), std::make_shared<Entries>(Entries{DoNothing()})).first;
  if (!listener) return;
  Writable(it->second).push_back(std::move(listener));
}

void EventManager::Unsubscribe(std::string_view eventName, const Listener& listener) {
  Table& table = EventTable();
  auto it = table.find(eventName);
  if (it == table.end()) return;
  const Entries& current = *it->second;
  auto last = std::find(current.rbegin(), current.rend(), listener);
  if (last == current.rend()) return;
  size_t index = static_cast<size_t>(current.rend() - last) - 1;
  Entries& entries = Writable(it->second);
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  if (entries.empty()) table.erase(it);
}

void EventManager::TriggerEvent(int id, std::string_view eventName, engine::ValueArray args) {
  Table& table = EventTable();
  auto it = table.find(eventName);
  if (it == table.end() || it->second->empty()) return;
  // Listeners may subscribe, unsubscribe or clear the table meanwhile: this delivery keeps its list.
  std::shared_ptr<const Entries> snapshot = it->second;
  if (snapshot->size() > kMaxSynchronousEntries) {
    if (EventBusHost* host = EventBusHost::ForCurrentWorld()) {
      host->StartRoutine(DeliverPaced(std::move(snapshot), id, std::move(args)));
      return;
    }
  }
  DeliverNow(*snapshot, id, args);
}

void EventManager::TriggerEvent(std::string_view eventName, engine::ValueArray args) {
  TriggerEvent(-1, eventName, std::move(args));
}

void EventManager::Clear() { EventTable().clear(); }

bool EventManager::HasEvent(std::string_view eventName) {
  const Table& table = EventTable();
  auto it = table.find(eventName);
  return it != table.end() && !it->second->empty();
}

std::vector<std::string> EventManager::EventNames() {
  std::vector<std::string> names;
  for (const auto& [name, entries] : EventTable()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

int EventManager::GetSubscriberCount(std::string_view eventName) {
  const Table& table = EventTable();
  auto it = table.find(eventName);
  return it == table.end() ? 0 : static_cast<int>(it->second->size());
}
