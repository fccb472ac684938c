#pragma once
// A physics material: how two touching colliders rub and bounce. Shared by many colliders as an
// asset; a collider without one behaves as a default material (friction 0.6, no bounce, averaged).

#include "engine/core/assets.h"
#include "engine/reflect/type_macros.h"

namespace engine {

template <class T>
class TypeBuilder;

// How the coefficients of the two touching materials are combined. When the two materials ask for
// different modes, the one later in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };
SKATE_DECLARE_ENUM(PhysicsMaterialCombine)

class PhysicsMaterial : public DataAsset {
  SKATE_TYPE(PhysicsMaterial, DataAsset)

 public:
  static constexpr float kDefaultFriction = 0.6f;
  static constexpr float kDefaultBounciness = 0.0f;

  float dynamicFriction = kDefaultFriction;  // friction while sliding; 0 is ice, about 1 rubber on concrete
  float staticFriction = kDefaultFriction;   // friction at rest (kept for data: the solver has one coefficient)
  float bounciness = kDefaultBounciness;     // 0: no bounce, 1: the contact keeps all its speed
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  // Combines the two sides' coefficients by the winning mode.
  static float Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);

  static void Bind(TypeBuilder<PhysicsMaterial>& t);
};

}  // namespace engine
