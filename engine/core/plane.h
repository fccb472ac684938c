#pragma once
// An infinite plane: the points p with dot(normal, p) + distance = 0. The side the normal points to
// is positive.

#include <cmath>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {

struct Plane {
  Vec3 normal{0, 1, 0};  // unit length
  float distance = 0;

  Plane() = default;
  Plane(const Vec3& n, float d) : normal(math::Normalized(n)), distance(d) {}
  Plane(const Vec3& n, const Vec3& pointOnPlane) : normal(math::Normalized(n)), distance(-glm::dot(normal, pointOnPlane)) {}

  float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
  bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vec3 ClosestPointOnPlane(const Vec3& p) const { return p - normal * GetDistanceToPoint(p); }

  // Distance along the ray to the plane. False when the ray is parallel to it (enter = 0) or the
  // plane lies behind the origin (enter is then the negative distance). Parallel means a dot product
  // of 0 within 8 times the smallest positive float: any measurable slant still hits.
  bool Raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.direction, normal);
    float off = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 8.0f * std::numeric_limits<float>::denorm_min()) {
      enter = 0.0f;
      return false;
    }
    enter = off / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
