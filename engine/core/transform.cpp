/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * World getters climb the parent chain on every call, so their cost grows with depth. World
 * setters convert into the parent's space and end in the local setters, which store the value and
 * call Touched. Hierarchy calls are forwarded to the owning SceneObject, which holds the actual
 * links.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touched();
}
void Transform::setLocalRotation(const Quat& r) {
  // Normalised on entry, so the products and inverses taken from it start from a unit quaternion.
  localRotation_ = math::Normalize(r);
  Touched();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  Touched();
}
Vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { setLocalRotation(math::Euler(d)); }

Transform* Transform::parent() const {
  SceneObject* p = sceneObject().parent();
  return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  // The parent's matrix stands on the left, so the local transform applies first. Local (1, 0, 0)
  // under an unrotated parent at (10, 0, 0) with scale 2 lands at (12, 0, 0).
  return p ? p->localToWorldMatrix() * local : local;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}
Quat Transform::rotation() const {
  const Transform* p = parent();
  // Normalised at each level to keep rounding errors from building up along the chain.
  return p ? math::Normalize(p->rotation() * localRotation_) : localRotation_;
}
Vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies the scales per axis and ignores rotations, so it cannot express the skew that a
  // rotated child gets under a non-uniformly scaled parent.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& pos) {
  const Transform* p = parent();
  setLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}
void Transform::setRotation(const Quat& r) {
  const Transform* p = parent();
  // Solves parent * local = r for local. With a parent turned 30 degrees about y, a world turn of
  // 90 about y is stored as 60.
  setLocalRotation(p ? math::Inverse(p->rotation()) * r : r);
}
void Transform::setEulerAngles(const Vec3& d) { setRotation(math::Euler(d)); }
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  setPosition(p);
  setRotation(r);
}
// Writes both values before a single Touched call, where the separate setters would make two.
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& r) {
  localPosition_ = p;
  localRotation_ = math::Normalize(r);
  Touched();
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }
void Transform::setForward(const Vec3& f) { setRotation(math::LookRotation(f)); }
// The correcting turn is in world space, so it multiplies the current rotation from the left.
// setRight works the same way.
void Transform::setUp(const Vec3& u) { setRotation(math::FromToRotation(up(), u) * rotation()); }
void Transform::setRight(const Vec3& r) { setRotation(math::FromToRotation(right(), r) * rotation()); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return math::TransformPoint(localToWorldMatrix(), p); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return math::TransformPoint(worldToLocalMatrix(), p); }
// Directions use the rotation alone and keep their length; the Vector forms also apply scale, and
// the Point forms add translation as well.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return math::Inverse(rotation()) * d; }
Vec3 Transform::TransformVector(const Vec3& v) const { return math::TransformVector(localToWorldMatrix(), v); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  return math::TransformVector(worldToLocalMatrix(), v);
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = math::Euler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = math::AngleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // Swings the offset from the point, then applies the same turn to the orientation. At (2, 0, 0),
  // half a turn about y through the origin leads to (-2, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (!math::IsZero(d)) setRotation(math::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  sceneObject().SetParent(p ? &p->sceneObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
  const SceneObject* o = &sceneObject();
  while (o->parent()) o = o->parent();
  return &o->transform();
}

int Transform::childCount() const { return sceneObject().childCount(); }
Transform* Transform::GetChild(int index) const {
  SceneObject* c = sceneObject().child(index);
  return c ? &c->transform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = sceneObject().Find(path);
  return o ? &o->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return sceneObject().siblingIndex(); }
void Transform::SetSiblingIndex(int index) { sceneObject().setSiblingIndex(index); }
void Transform::SetAsFirstSibling() { sceneObject().setSiblingIndex(0); }
// Any index past the end works, because setSiblingIndex clamps it to the last place.
void Transform::SetAsLastSibling() { sceneObject().setSiblingIndex(1 << 30); }
// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  if (!ancestor) return false;
  for (const SceneObject* o = &sceneObject(); o; o = o->parent())
    if (&o->transform() == ancestor) return true;
  return false;
}

// The local values are bound as fields, directly on the stored members; the world values are bound
// through their getters and computed on each read.
void Transform::Bind(TypeBuilder<Transform>& t) {
  t.Field("localPosition", &Transform::localPosition_);
  t.Field("localRotation", &Transform::localRotation_);
  t.Field("localScale", &Transform::localScale_);
  t.Property("position", &Transform::position);
  t.Property("rotation", &Transform::rotation);
  t.Property("forward", &Transform::forward);
}

SKATE_REGISTER_TYPE(Transform)

}  // namespace engine
