#pragma once
// Implemented by components whose stats are requested and filled from outside: the component raises
// its request with itself, whoever answers calls its UpdateStats with the values (the request's
// adapter carries the request over the event bus).

#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class IUpdateStats {
  SKATE_INTERFACE(IUpdateStats)

 public:
  virtual ~IUpdateStats() = default;

  // Raised with the requesting component itself.
  virtual engine::Callback<IUpdateStats*>& requestUpdateStats() = 0;
  // `args` are the answering side's values; it may be null.
  virtual void UpdateStats(const engine::ValueArray& args) = 0;
};
