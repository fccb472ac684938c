#pragma once
// A per-frame system run by the CustomSystemManager. Implement it on plain objects or on components
// that are not behaviours: a behaviour's own per-frame OnUpdate has the same name and signature, so
// one function would answer both and run twice a frame.

#include "engine/reflect/type_macros.h"

namespace skate {

class ICustomSystem {
  SKATE_INTERFACE(ICustomSystem)

 public:
  virtual ~ICustomSystem() = default;
  virtual void OnUpdate() = 0;
};

}  // namespace skate
