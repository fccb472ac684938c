/*
 * Merges the coefficients of two touching materials into one value, and registers the material's
 * fields and combine modes for reflection.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace engine {

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
  // The larger enumerator wins, so the declaration order is the priority. With 0.6 as Average and
  // 0.2 as Minimum, Minimum wins and gives 0.2; Multiply would give 0.12.
  switch (std::max(modeA, modeB)) {
    case PhysicsMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Minimum: return std::min(a, b);
    case PhysicsMaterialCombine::Multiply: return a * b;
    case PhysicsMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

void PhysicsMaterial::Bind(TypeBuilder<PhysicsMaterial>& t) {
  t.Field("dynamicFriction", &PhysicsMaterial::dynamicFriction);
  t.Field("staticFriction", &PhysicsMaterial::staticFriction);
  t.Field("bounciness", &PhysicsMaterial::bounciness);
  t.Field("frictionCombine", &PhysicsMaterial::frictionCombine);
  t.Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

SKATE_DEFINE_ENUM(PhysicsMaterialCombine, Average, Minimum, Multiply, Maximum)
SKATE_REGISTER_TYPE(PhysicsMaterial)

}  // namespace engine
