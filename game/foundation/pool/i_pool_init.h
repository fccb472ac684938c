#pragma once
// Implemented by components of pooled objects that are set up from the spawn request's arguments.
// The pool reads the layer to choose the copy's parent and calls Init while the copy is still
// inactive, before it is placed and switched on.

#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "game/foundation/pool/display_layer.h"

class IPoolInit {
  SKATE_INTERFACE(IPoolInit)

 public:
  virtual ~IPoolInit() = default;

  virtual DisplayLayer Layer() const = 0;
  virtual void SetLayer(DisplayLayer layer) = 0;
  // `args` is the spawn request's argument array; it may be null.
  virtual void Init(const engine::ValueArray& args) = 0;
};
