/*
 * This is the part shared by all shapes: it ties a collider's life to the physics world and
 * answers geometric questions in world space. Enabling registers it with the world, disabling
 * removes it, and a changed setting only marks the world dirty. Queries carry a point into shape
 * space, let the derived shape answer there with the scale applied, and carry the result back.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone at OnDisable; an object torn down without it must not leave Bullet holding us.
  if (physics_) physics_->DropCollider(*this);
}

void Collider::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Before it is attached only the flag is kept, as there is no world to tell yet.
  if (attached()) world().EnableComponent(*this, on);
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).AddCollider(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->RemoveCollider(*this);
}

void Collider::Changed() {
  if (physics_) physics_->MarkDirty();
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(shapeCenter()); }
Vec3 Collider::worldScale() const { return glm::abs(transform().lossyScale()); }

Vec3 Collider::ToShapeSpace(const Vec3& point) const {
  // Only position and rotation are undone; the scale stays in, because the shape functions take it
  // as an argument.
  return math::Inverse(transform().rotation()) * (point - worldCenter());
}

Bounds Collider::bounds() const {
  Bounds local = LocalBounds(worldScale());
  Quat r = transform().rotation();
  Vec3 c = worldCenter();
  // Inverted limits, so the first corner replaces both.
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick max or min per axis: i = 5 takes max x, min y, max z. All eight
    // corners are needed since a rotation can make any of them the extreme one.
    Vec3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                i & 4 ? local.max().z : local.min().z);
    Vec3 w = c + r * corner;
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

Vec3 Collider::ClosestPoint(const Vec3& position) const {
  bool inside = false;
  Vec3 local = LocalClosestPoint(ToShapeSpace(position), worldScale(), inside);
  // Hands back the caller's exact value, without rounding from the trip through shape space.
  if (inside) return position;
  return worldCenter() + transform().rotation() * local;
}

bool Collider::LocalOverlapsSphere(const Vec3& p, float radius, const Vec3& scale) const {
  bool inside = false;
  Vec3 nearest = LocalClosestPoint(p, scale, inside);
  // Comparing squares avoids a root, and a sphere that just touches counts as overlapping.
  return inside || math::SqrMagnitude(nearest - p) <= radius * radius;
}

bool Collider::Contains(const Vec3& point) const {
  // A surface encloses nothing, so it can never contain a point.
  if (!isSolidVolume()) return false;
  bool inside = false;
  LocalClosestPoint(ToShapeSpace(point), worldScale(), inside);
  return inside;
}

bool Collider::OverlapsSphere(const Vec3& center, float radius) const {
  return LocalOverlapsSphere(ToShapeSpace(center), radius, worldScale());
}

void Collider::Bind(TypeBuilder<Collider>& t) {
  t.Field("enabled", &Collider::enabled_);
  t.Field("isTrigger", &Collider::isTrigger_);
  t.Field("sharedMaterial", &Collider::material_);
  t.Property("attachedRigidbody", &Collider::attachedRigidbody);
  t.Method("ClosestPoint", &Collider::ClosestPoint, {"position"});
}

SKATE_REGISTER_TYPE(Collider)

}  // namespace engine
