#pragma once
// A camera's view volume as six planes whose normals point inward, in the order left, right, bottom,
// top, near, far. The box test is the usual conservative one: a box outside the volume but close to
// one of its edges may still count as inside; a box that meets the volume never counts as outside.

#include <array>

#include "engine/core/bounds.h"
#include "engine/core/plane.h"

namespace engine {

struct Frustum {
  enum Side { kLeft = 0, kRight, kBottom, kTop, kNear, kFar };
  std::array<Plane, 6> planes;

  bool Contains(const Vec3& point) const;
  bool Intersects(const Bounds& box) const;
};

}  // namespace engine
