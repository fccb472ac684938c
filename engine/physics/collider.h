#pragma once
// A collider: the shape a scene object has for physics. A collider belongs to the nearest rigid body
// on its own object or above it; without one it is static. A trigger collider reports overlaps
// (OnTriggerEnter / Stay / Exit) and is passed through; a solid one collides (OnCollision...).
//
// Shapes follow the scale of the collider's object (its lossy scale). The settings may change at any
// time, also by reflection; the physics world rebuilds what changed before its next step or query.

#include <memory>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_material.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  SKATE_TYPE(Collider, Component)

 public:
  Collider();
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool enabledSelf() const override { return enabled_; }
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on) {
    isTrigger_ = on;
    Changed();
  }
  PhysicsMaterial* sharedMaterial() const { return material_.get(); }
  void setSharedMaterial(PhysicsMaterial* material) { material_ = material; }

  // The body this collider moves with; none while it is static or not in a physics world.
  Rigidbody* attachedRigidbody() const { return body_; }
  // The world-space box around the shape as it stands now.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (the position itself when it lies inside). For a
  // non-convex mesh: the nearest point of its surface.
  Vec3 ClosestPoint(const Vec3& position) const;

  static void Bind(TypeBuilder<Collider>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // --- what a shape gives -------------------------------------------------------------------
  // Parameters that, when they change, call for a new shape (the centre only moves it).
  struct ShapeKey {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    const void* source = nullptr;
    uint64_t version = 0;
    int flags = 0;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
  };
  virtual ShapeKey shapeKey() const = 0;
  // Offset of the shape from its object's origin, in the object's local space (before scale).
  virtual Vec3 shapeCenter() const { return Vec3(0.0f); }
  // The Bullet shape for the object's absolute world scale; null when there is nothing to collide
  // with (a mesh collider without triangles). `solidHull`: the shape will move with a dynamic body,
  // where only convex shapes can collide.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool solidHull) = 0;
  // In shape space (the shape's centre and rotation, `scale` applied): the nearest point of the
  // shape and whether `p` lies inside it.
  virtual Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const = 0;
  // In shape space: whether a sphere at `p` touches the shape (by default through the nearest point).
  virtual bool LocalOverlapsSphere(const Vec3& p, float radius, const Vec3& scale) const;
  virtual Bounds LocalBounds(const Vec3& scale) const = 0;
  // Whether the shape is built from an asset that changes on its own (a mesh): the physics world
  // then compares its key before every query too.
  virtual bool followsAsset() const { return false; }
  // Whether the shape can enclose a point (non-convex meshes are surfaces).
  virtual bool isSolidVolume() const { return true; }
  // The shape the physics world built, when it has one (mesh colliders reuse it for queries).
  btCollisionShape* builtShape() const { return shape_.get(); }

  // A setting changed: the physics world looks again before its next query.
  void Changed();

  // World pose of the shape: the object's pose moved by the centre.
  Vec3 worldCenter() const;
  Vec3 worldScale() const;  // absolute lossy scale

 private:
  friend class PhysicsWorld;

  // World-space tests used by the queries.
  bool Contains(const Vec3& point) const;
  bool OverlapsSphere(const Vec3& center, float radius) const;
  Vec3 ToShapeSpace(const Vec3& point) const;

  bool enabled_ = true;
  bool isTrigger_ = false;
  Ref<PhysicsMaterial> material_;

  // --- state kept by the physics world while registered --------------------------------------
  PhysicsWorld* physics_ = nullptr;  // set while in a physics world
  Rigidbody* body_ = nullptr;        // the body it belongs to; none while static
  std::unique_ptr<btCollisionShape> shape_;     // null while it has no geometry
  std::unique_ptr<btCollisionObject> object_;   // own object of a static collider or a trigger
  ShapeKey builtKey_;
  Vec3 builtScale_{0.0f};
  Vec3 builtCenter_{0.0f};
  int builtLayer_ = -1;
  bool builtTrigger_ = false;
  bool builtHull_ = false;
  bool objectInWorld_ = false;
  bool resolve_ = true;         // the owning body must be looked up again
  uint64_t stamp_ = 0;          // pose stamp of the chain from this object up to its body (or root)
  Vec3 localPosition_{0.0f};    // pose of the shape in the body's frame (from the body's origin)
  Quat localRotation_{1, 0, 0, 0};
};

}  // namespace engine
