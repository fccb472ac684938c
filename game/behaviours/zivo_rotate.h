#pragma once
// Spins its object's transform about a set axis (in its own space) at a set speed every frame, losing
// speed to damping, and reports the rotation while it turns. At speed 0 it does nothing at all.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class ZIVORotate : public engine::Behaviour {
  SKATE_TYPE(ZIVORotate, engine::Behaviour)

 public:
  float globalSpeed = 1;            // multiplier on the rotation
  float speed = 0;                  // degrees per second
  engine::Vec3 direction{0, 1, 0};  // axis, normalised when used
  bool lockY = false;               // drop the Y part of each rotation step
  float damping = 0;                // degrees per second lost per second while turning

  engine::Callback<float> onRotateSpeed;
  engine::Callback<engine::Vec3> onRotateDirection;
  engine::Callback<engine::Vec3> onRotateRotation;  // Euler angles after the step, degrees

  void rotate(float s, const engine::Vec3& d);
  void rotate(const engine::Vec3& v);
  void rotate(const engine::Vec2& v);

  static void Bind(engine::TypeBuilder<ZIVORotate>& t);

 protected:
  void OnUpdate() override;
};
