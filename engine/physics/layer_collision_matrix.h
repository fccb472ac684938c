#pragma once
// Which layers collide with which: symmetric, every pair on unless ignored. Layers out of the range
// 0..31 collide with nothing.

#include <array>
#include <cstdint>

#include "engine/core/layers.h"
#include "engine/reflect/value.h"

namespace engine {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

  bool Collides(int a, int b) const { return Valid(a) && Valid(b) && ((rows_[a] >> b) & 1u); }
  void Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  // The layers `layer` collides with.
  LayerMask Row(int layer) const { return Valid(layer) ? LayerMask(rows_[layer]) : LayerMask::Nothing(); }

 private:
  static bool Valid(int l) { return l >= 0 && l < Layers::kCount; }
  std::array<uint32_t, Layers::kCount> rows_;
};

}  // namespace engine
