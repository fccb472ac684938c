/*
 * The radius, height and direction are first reduced to a scaled radius and half the segment
 * between the end centres; the Bullet shape, the nearest point and the bounds are all derived from
 * that pair. Where the segment shrinks to nothing, the capsule becomes a sphere.
 */
#include "engine/physics/capsule_collider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/physics/shape_geometry.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void CapsuleCollider::Dimensions(const Vec3& scale, float& radius, float& halfSegment) const {
  int a = axis();
  // The two axes across the capsule: for Y (1) these are 2 and 0.
  float cross = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  radius = std::abs(radius_) * cross;
  // With the default radius 0.5 and height 2, unit scale leaves 1 - 0.5 = 0.5; a cross scale of 3
  // makes the radius 1.5 and the segment 0.
  halfSegment = std::max(0.0f, std::abs(height_) * scale[a] * 0.5f - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool) {
  float r = 0, half = 0;
  Dimensions(scale, r, half);
  r = std::max(r, shape_geometry::kMinExtent);
  if (half <= 0) return std::make_unique<btSphereShape>(r);
  switch (direction_) {
    // Bullet takes the distance between the end centres, not the full height.
    case CapsuleDirection::XAxis: return std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    case CapsuleDirection::ZAxis: return std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    case CapsuleDirection::YAxis: break;
  }
  return std::make_unique<btCapsuleShape>(r, 2.0f * half);
}

Vec3 CapsuleCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const {
  float r = 0, half = 0;
  Dimensions(scale, r, half);
  Vec3 onAxis(0.0f);
  onAxis[axis()] = std::clamp(p[axis()], -half, half);
  // Seen from the nearest point of the segment, the capsule is a sphere.
  return onAxis + shape_geometry::SphereClosest(p - onAxis, r, inside);
}

Bounds CapsuleCollider::LocalBounds(const Vec3& scale) const {
  float r = 0, half = 0;
  Dimensions(scale, r, half);
  Vec3 size(2.0f * r);
  size[axis()] += 2.0f * half;
  return Bounds(Vec3(0.0f), size);
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center_);
  t.Field("radius", &CapsuleCollider::radius_);
  t.Field("height", &CapsuleCollider::height_);
  t.Field("direction", &CapsuleCollider::direction_);
}

SKATE_DEFINE_ENUM(CapsuleDirection, XAxis, YAxis, ZAxis)
SKATE_REGISTER_TYPE(CapsuleCollider)

}  // namespace engine
