#pragma once
// Turns a joystick vector, or a 3D direction, into a unit direction whose angle from straight ahead is
// the input's angle scaled by maxTarget / maxSource (90 degrees of input become 15 by default).
// The 2D form reads only the stick's x: its angle is that of (x, 1), and positive angles turn (0, 1)
// toward negative x; invertLeftRight flips the sign.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class VectorAngleLimiter : public engine::Behaviour {
  SKATE_TYPE(VectorAngleLimiter, engine::Behaviour)

 public:
  float maxSource = 90;                 // degrees of input that map to maxTarget
  float maxTarget = 15;                 // degrees of output for maxSource of input
  engine::Vec3 baseForward{0, 0, 1};    // straight ahead for 3D inputs
  bool invertLeftRight = false;         // negate the signed angle before scaling

  engine::Callback<engine::Vec2> OnConvertedVec2;
  engine::Callback<engine::Vec3> OnConvertedVec3;

  engine::Vec2 Convert(const engine::Vec2& input);
  engine::Vec3 Convert(const engine::Vec3& input);
  void Vector2Forward() { OnConvertedVec2(engine::Vec2(0, 1)); }
  void Vector2Zero() { OnConvertedVec2(engine::Vec2(0, 0)); }
  void Vector3Forward() { OnConvertedVec3(engine::math::kForward); }
  void Vector3Zero() { OnConvertedVec3(engine::math::kZero); }

  static void Bind(engine::TypeBuilder<VectorAngleLimiter>& t);
};
