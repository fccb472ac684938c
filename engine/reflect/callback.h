#pragma once
// A plain multicast callback: any number of listeners, called synchronously in subscription order.
// Raising iterates a snapshot, so listeners may subscribe, unsubscribe or raise again from inside.
// Listeners bound to destroyed engine objects are skipped. A listener's failure is not caught here:
// it reaches the raiser, as with the plain callbacks of managed runtimes.

#include <exception>
#include <memory>
#include <vector>

#include "engine/reflect/delegate.h"

namespace engine {

template <class... A>
class Callback {
 public:
  using Handler = Delegate<void(A...)>;

  Callback() = default;
  // Copies of a component start without listeners.
  Callback(const Callback&) {}
  Callback& operator=(const Callback&) { return *this; }

  void Subscribe(Handler h) {
    if (!h) return;
    auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
    next->push_back(std::move(h));
    list_ = std::move(next);
  }

  // Removes the last listener equal to h; nothing when there is none.
  void Unsubscribe(const Handler& h) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == h) {
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }

  template <class C, class M>
  void Subscribe(C* obj, M method) { Subscribe(Handler::Bind(obj, method)); }
  template <class C, class M>
  void Unsubscribe(C* obj, M method) { Unsubscribe(Handler::Bind(obj, method)); }

  Callback& operator+=(Handler h) { Subscribe(std::move(h)); return *this; }
  Callback& operator-=(const Handler& h) { Unsubscribe(h); return *this; }

  void Clear() { list_.reset(); }
  bool HasSubscribers() const { return list_ && !list_->empty(); }
  size_t Count() const { return list_ ? list_->size() : 0; }

  void Raise(A... args) const {
    if (!list_) return;
    std::shared_ptr<const std::vector<Handler>> snapshot = list_;
    for (const Handler& h : *snapshot)
      if (h.isAlive()) h(args...);
  }
  void operator()(A... args) const { Raise(args...); }

  // Raises to every listener even when some fail: each failure goes to onFailure (with the
  // std::exception) and the next listener still runs. For raisers that must not let one listener's
  // fault stop the others or escape into their own work.
  template <class OnFailure>
  void RaiseEach(OnFailure&& onFailure, A... args) const {
    if (!list_) return;
    std::shared_ptr<const std::vector<Handler>> snapshot = list_;
    for (const Handler& h : *snapshot) {
      if (!h.isAlive()) continue;
      try {
        h(args...);
      } catch (const std::exception& e) {
        onFailure(e);
      }
    }
  }

 private:
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace engine
