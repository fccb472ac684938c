#pragma once
// Small physics helpers shared by the kit's rigid-body components.

#include "engine/core/math.h"
#include "engine/reflect/value.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace kit {

// The rigid body of the object; one is added when it has none, as a component that requires a body
// would have been given one when it was put on the object.
engine::Rigidbody& RequireBody(engine::SceneObject& object);

// Distance to the ground straight below `from` (world down) within maxDistance on the mask's layers;
// positive infinity without a hit.
float GroundDistance(const engine::Vec3& from, float maxDistance, engine::LayerMask mask);

}  // namespace kit
