#pragma once
// Listeners for bus tests: each records who was called, on which frame, with which id and array.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate::testing {

struct BusCall {
  int who;
  int frame;  // -1 when no world runs
  int id;
  const engine::ValueList* args;  // identity of the array received
};

struct BusJournal {
  std::vector<BusCall> calls;
  std::vector<int> Callers() const {
    std::vector<int> out;
    for (const BusCall& c : calls) out.push_back(c.who);
    return out;
  }
};

inline int CurrentFrame() {
  engine::World* w = engine::World::CurrentOrNull();
  return w ? static_cast<int>(w->time().frameCount) : -1;
}

// A plain listener object: listeners bound to the same probe and method are equal.
struct BusProbe {
  int who = 0;
  BusJournal* journal = nullptr;
  void On(int id, const engine::ValueArray& args) { journal->calls.push_back({who, CurrentFrame(), id, args.get()}); }
  EventManager::Listener Listener() { return EventManager::Listener::Bind(this, &BusProbe::On); }
};

// Probes numbered 1..n, with stable addresses.
class BusProbes {
 public:
  explicit BusProbes(BusJournal& journal) : journal_(journal) {}
  BusProbe& Add() {
    probes_.push_back({static_cast<int>(probes_.size()) + 1, &journal_});
    return probes_.back();
  }
  BusProbe& operator[](int who) { return probes_[static_cast<size_t>(who - 1)]; }
  void SubscribeAll(const std::string& key, int count) {
    for (int i = 0; i < count; ++i) EventManager::Subscribe(key, Add().Listener());
  }

 private:
  BusJournal& journal_;
  std::deque<BusProbe> probes_;
};

}  // namespace skate::testing
