#pragma once
// The report of a collision, as a behaviour receives it in OnCollisionEnter / Stay / Exit: the other
// party, the contact points of this step and how fast the two met. Each side gets its own report,
// with "other" meaning the side that is not the receiver's.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
template <class T>
class TypeBuilder;

struct ContactPoint {
  Vec3 point{0.0f};   // world position, halfway between the two surfaces
  Vec3 normal{0.0f};  // unit, pointing from the other collider toward this one
  float separation = 0;  // metres; negative while the shapes overlap
  Ref<Collider> thisCollider;   // the receiver's collider at this point
  Ref<Collider> otherCollider;  // the other side's collider at this point
};

struct Collision : public Record {
  SKATE_TYPE(Collision, Record)

 public:
  Ref<Collider> collider;    // the other side's collider
  Ref<Rigidbody> rigidbody;  // the other side's body; none when that collider is static
  Vec3 relativeVelocity{0.0f};  // m/s: the other side's velocity minus the receiver's, as they met
  Vec3 impulse{0.0f};           // N·s the step's contacts pushed the receiver with
  std::vector<ContactPoint> contacts;  // empty in exit reports

  // The other party: its body's object when it has one, otherwise its collider's (none once gone).
  SceneObject* object() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }

  static void Bind(TypeBuilder<Collision>& t);
};

}  // namespace engine
