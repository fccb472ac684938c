#pragma once
// Ties a particle effect to a speed it is given: the emission rate grows with the cube of the
// speed (rateMultiplier x baseRate x speed^3) and the particles start at baseStartSpeed +
// speed x speedMultiplier. Speeds below 0.2 count as standing still. The scene feeds SetSpeed
// (through a node listener or an event binding).
//
// The effect is the one set in particleSystemRef or, when none is set, the one on this object
// (one is added when the object has none), taken once when the object is created.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"

namespace engine {
class ParticleSystem;
}

namespace skate {

class ParticleSpeedControl : public engine::Behaviour {
  SKATE_TYPE(ParticleSpeedControl, engine::Behaviour)

 public:
  // Below this a speed counts as 0.
  static constexpr float kMinSpeed = 0.2f;

  engine::Ref<engine::ParticleSystem> particleSystemRef;  // the controlled effect
  float baseRate = 10;         // particles per second at speed 1 (with rateMultiplier 1)
  float rateMultiplier = 1;
  float baseStartSpeed = 1;    // m/s of the particles at speed 0
  float speedMultiplier = 1;   // m/s of particle speed added per unit of speed

  void SetSpeed(float speed);

  static void Bind(engine::TypeBuilder<ParticleSpeedControl>& t);

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::ParticleSystem> effect_;  // taken at creation
};

}  // namespace skate
