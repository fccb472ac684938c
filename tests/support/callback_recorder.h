#pragma once
// Every value a plain callback was raised with, in order.

#include <vector>

#include "engine/reflect/callback.h"

namespace skate::testing {

template <class T>
struct Recorder {
  std::vector<T> values;
  explicit Recorder(engine::Callback<T>& callback) {
    callback += [this](T v) { values.push_back(v); };
  }
  size_t count() const { return values.size(); }
  const T& last() const { return values.back(); }
};

// Counts the raises of a callback without arguments.
struct RaiseCounter {
  int count = 0;
  explicit RaiseCounter(engine::Callback<>& callback) {
    callback += [this] { ++count; };
  }
};

}  // namespace skate::testing
