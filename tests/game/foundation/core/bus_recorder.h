/*
 * Subscribes to bus keys for a test and keeps what arrives, in order of delivery. Listen stores
 * each key and its listener at the same index of two vectors, and the destructor walks both to
 * unsubscribe them. The listeners write into the recorder itself, so it must stay in place while
 * it listens.
 */
#pragma once
// Records what code-sent bus keys carry: the id and the boxed arguments of every delivery.

#include <string>
#include <vector>

#include "engine/reflect/value.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate::testing {

struct BusDelivery {
  std::string key;
  int id;
  // Tells a null argument array from an empty one; `args` is empty in both cases.
  bool argsPresent;
  engine::ValueList args;
};

class BusRecorder {
 public:
  BusRecorder() = default;
  // The listeners capture `this`, so a copy would hold listeners that still write to the original.
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;
  ~BusRecorder() {
    for (size_t i = 0; i < keys_.size(); ++i) EventManager::Unsubscribe(keys_[i], listeners_[i]);
  }

  void Listen(const std::string& key) {
    keys_.push_back(key);
    listeners_.push_back(EventManager::Listener([this, key](int id, const engine::ValueArray& args) {
      deliveries.push_back({key, id, args != nullptr, args ? *args : engine::ValueList{}});
    }));
    EventManager::Subscribe(key, listeners_.back());
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (const BusDelivery& d : deliveries) out.push_back(d.key);
    return out;
  }

  std::vector<BusDelivery> deliveries;

 private:
  std::vector<std::string> keys_;
  std::vector<EventManager::Listener> listeners_;
};

}  // namespace skate::testing
