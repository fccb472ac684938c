#pragma once
// Turns a board's sideways motion into two smoothed signals in -2..2 for animation or effects to
// follow: a lean signal and a drift signal, raised every frame. The sideways motion is the body's
// world x velocity measured against a slow running mean of itself, so a steady sideways speed fades
// back toward the middle of the mapping. Both signals move a tenth of the way to their targets each
// frame, so their lag depends on the frame rate.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class SkateboardPhysicsParams : public engine::Behaviour {
  SKATE_TYPE(SkateboardPhysicsParams, engine::Behaviour)

 public:
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Transform> board;             // must be set: the signals stop without it
  engine::Vec2 fxRange{-0.1f, 0.1f};                // deviation (from, to) mapped onto the lean signal
  engine::Vec2 driftFxRange{-0.05f, 0.05f};         // deviation (from, to) mapped onto the drift signal

  engine::Callback<float> OnAngleDelta;
  engine::Callback<float> OnDriftX;

  // A deviation mapped over a range onto -2..2: -2 below the range (and for a range whose ends meet),
  // 2 above it.
  static float MapDeviation(float deviation, const engine::Vec2& range);

  float angleDelta() const { return AngleDelta; }
  float driftX() const { return DriftX; }
  float meanVelocityX() const { return fx; }

  static void Bind(engine::TypeBuilder<SkateboardPhysicsParams>& t);

 protected:
  void OnUpdate() override;

 private:
  float AngleDelta = 0;
  float DriftX = 0;
  float fx = 0;  // slow running mean of the body's world x velocity
};

}  // namespace skate
