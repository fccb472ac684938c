#include "engine/render/frustum.h"

namespace engine {

bool Frustum::Contains(const Vec3& point) const {
  for (const Plane& p : planes)
    if (p.GetDistanceToPoint(point) < 0.0f) return false;
  return true;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Plane& p : planes) {
    // The box corner farthest along the normal: if even it lies behind the plane, the box is out.
    Vec3 far = box.center + Vec3(p.normal.x >= 0 ? box.extents.x : -box.extents.x,
                                 p.normal.y >= 0 ? box.extents.y : -box.extents.y,
                                 p.normal.z >= 0 ? box.extents.z : -box.extents.z);
    if (p.GetDistanceToPoint(far) < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
