#pragma once
// What a ray or sphere cast found, and whether queries see trigger colliders.

#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// UseGlobal follows the physics world's queriesHitTriggers setting (on unless changed).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
SKATE_DECLARE_ENUM(QueryTriggerInteraction)

// A hit record lives on the caller's stack; its pointers are valid until something is destroyed.
struct RaycastHit {
  Vec3 point{0.0f};     // world position of the hit (for a sphere cast: where the sphere touched)
  Vec3 normal{0.0f};    // unit surface normal at the hit, in world space
  float distance = 0;   // metres from the origin along the direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to; none for a static collider

  // The object hit: the body's object when the collider belongs to a body, else the collider's.
  SceneObject* object() const;
  Transform* transform() const;
};

}  // namespace engine
