#pragma once
// Implemented by components whose stats are requested and filled from outside: the component raises
// its request event with itself, and whoever answers (through the event graph or a binding) calls
// UpdateStats with the values.

#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class IUpdateStats {
  SKATE_INTERFACE(IUpdateStats)

 public:
  virtual ~IUpdateStats() = default;

  // The request event, raised with the requesting component.
  virtual engine::Callback<IUpdateStats*>& RequestUpdateStatsEvent() = 0;
  // `args` holds the answer's values; it may be null.
  virtual void UpdateStats(const engine::ValueArray& args) = 0;
};
