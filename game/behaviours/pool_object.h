#pragma once
// The plain member of an object pool: it tells the pool where to parent it (its display layer) and
// takes no arguments from the spawn request.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "game/foundation/pool/display_layer.h"
#include "game/foundation/pool/i_pool_init.h"

class PoolObject : public engine::Behaviour, public IPoolInit {
  SKATE_TYPE(PoolObject, engine::Behaviour)

 public:
  DisplayLayer Layer() const override { return layer; }
  void SetLayer(DisplayLayer value) override { layer = value; }
  void Init(const engine::ValueArray& args) override { (void)args; }

  static void Bind(engine::TypeBuilder<PoolObject>& t);

 private:
  DisplayLayer layer = DisplayLayer::MainObject;  // set in the editor
};
