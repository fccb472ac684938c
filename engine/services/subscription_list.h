#pragma once
// The listeners of one service callback, each known by the token its subscription returned. Raising
// walks a snapshot, so a listener may subscribe, unsubscribe or raise again from inside; a listener
// unsubscribed during a raise is not called afterwards, not even by that raise.
//
// Tokens are handed out by the service hub (Services::NextToken), so a token names one subscription
// among all the services of a world: unsubscribing it from another service does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// 0 is no subscription; unsubscribing it does nothing.
using SubscriptionToken = uint64_t;

template <class... A>
class SubscriptionList {
 public:
  using Handler = std::function<void(A...)>;

  void Add(SubscriptionToken token, Handler handler) {
    if (!handler) return;
    entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
  }
  // False when the token is not one of this list's.
  bool Remove(SubscriptionToken token) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->token == token) {
        entries_[i]->alive = false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  bool Contains(SubscriptionToken token) const {
    for (const auto& e : entries_)
      if (e->token == token) return true;
    return false;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }

  // Calls every listener in subscription order. A listener's failure reaches the raiser.
  void Raise(A... args) const {
    if (entries_.empty()) return;
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->alive) e->handler(args...);
  }

 private:
  struct Entry {
    SubscriptionToken token;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
