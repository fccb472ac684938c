#pragma once
// A holder of a current state of any type T (typically an enumeration) that reports every change
// with the previous and the new state. A change to the state already held reports nothing; the
// listeners already see the new state when they are called.

#include <utility>

#include "engine/reflect/callback.h"

namespace skate {

template <class T>
class StateMachine {
 public:
  engine::Callback<T, T> OnStateChanged;  // (previous, new)

  const T& CurrentState() const { return current_; }

  void ChangeState(T newState) {
    if (current_ == newState) return;
    T previous = std::move(current_);
    current_ = std::move(newState);
    OnStateChanged.Raise(previous, current_);
  }

 private:
  T current_{};
};

}  // namespace skate
