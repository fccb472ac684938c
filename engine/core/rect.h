#pragma once
// A 2D rectangle: its lower-left corner and its size (y up, as on screen and in user-interface
// layout). Sizes are expected to be 0 or more.

#include "engine/core/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Rect(const Vec2& position, const Vec2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static Rect FromMinMax(const Vec2& lo, const Vec2& hi) { return Rect(lo, hi - lo); }

  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Edges included.
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return o.xMax() >= x && o.x <= xMax() && o.yMax() >= y && o.y <= yMax();
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
