/*
 * Gives a collider its sphere, as a Bullet shape for the simulation and as exact geometry for
 * queries, both from one scaled radius.
 */
#include "engine/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/physics/shape_geometry.h"
#include "engine/reflect/type_builder.h"

namespace engine {

float SphereCollider::scaledRadius(const Vec3& scale) const {
  // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1, 2, 3) gives
  // 1.5.
  return std::abs(radius_) * std::max(scale.x, std::max(scale.y, scale.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool) {
  // Only Bullet's shape gets the minimum size; closest points and bounds keep the true radius,
  // even zero.
  return std::make_unique<btSphereShape>(std::max(scaledRadius(scale), shape_geometry::kMinExtent));
}

Vec3 SphereCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const {
  return shape_geometry::SphereClosest(p, scaledRadius(scale), inside);
}

Bounds SphereCollider::LocalBounds(const Vec3& scale) const {
  return Bounds(Vec3(0.0f), Vec3(2.0f * scaledRadius(scale)));
}

void SphereCollider::Bind(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center_);
  t.Field("radius", &SphereCollider::radius_);
}

SKATE_REGISTER_TYPE(SphereCollider)

}  // namespace engine
