/*
 * One box, the size times the scale, is given in three forms: a Bullet shape, a nearest-point test
 * and local bounds. All are centred on the origin; the base class adds the centre and rotation.
 */
#include "engine/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_geometry.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {
// Bullet's usual collision margin; thin boxes get a smaller one so the margin never exceeds them.
constexpr float kBoxMargin = 0.04f;  // metres
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool) {
  // Negative sizes count as positive, and an axis flatter than kMinExtent is raised to it.
  Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(shape_geometry::kMinExtent));
  auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
  // Half extents of (1, 0.1, 1) give min(0.04, 0.025), a margin of 0.025.
  box->setMargin(std::min(kBoxMargin, 0.25f * std::min(half.x, std::min(half.y, half.z))));
  return box;
}

Vec3 BoxCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const {
  Vec3 half = glm::abs(size_ * scale) * 0.5f;
  Vec3 q = glm::clamp(p, -half, half);
  // Clamping changes nothing within the box, so points on a face count as inside.
  inside = q == p;
  return q;
}

Bounds BoxCollider::LocalBounds(const Vec3& scale) const { return Bounds(Vec3(0.0f), glm::abs(size_ * scale)); }

void BoxCollider::Bind(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center_);
  t.Field("size", &BoxCollider::size_);
}

SKATE_REGISTER_TYPE(BoxCollider)

}  // namespace engine
