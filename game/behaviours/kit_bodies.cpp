/*
 * Finds or adds a rigid body and measures ground distance with a single downward ray, keeping no
 * state.
 */
#include "game/behaviours/kit_bodies.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace kit {

engine::Rigidbody& RequireBody(engine::SceneObject& object) {
  if (engine::Rigidbody* rb = object.GetComponent<engine::Rigidbody>()) return *rb;
  return *object.AddComponent<engine::Rigidbody>();
}

float GroundDistance(const engine::Vec3& from, float maxDistance, engine::LayerMask mask) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from, engine::math::kDown, hit, maxDistance, mask)) return hit.distance;
  // A miss compares greater than any finite limit, so callers need no hit flag.
  return engine::Physics::kInfinity;
}

}  // namespace kit
