#pragma once
// Drives a rigid body every fixed step at a set speed along a set direction (also at speed 0, which
// holds the body still), losing speed to damping, and reports speed, direction, position and the
// height above the ground below. With lockY the body keeps its own vertical velocity, so gravity acts.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class ZIVOMoveRB : public engine::Behaviour {
  SKATE_TYPE(ZIVOMoveRB, engine::Behaviour)

 public:
  float globalSpeed = 1;                 // multiplier on the velocity
  float speed = 0;                       // m/s
  engine::Vec3 direction{0, 0, 1};       // normalised when used
  bool lockY = false;                    // keep the body's own vertical velocity
  float damping = 0;                     // m/s lost per second
  float groundCheckDistance = 10;        // m: longest ray for the height report
  engine::LayerMask groundLayer = engine::LayerMask::Everything();

  engine::Callback<float> onMoveSpeed;
  engine::Callback<engine::Vec3> onMoveDirection;
  engine::Callback<engine::Vec3> onMovePosition;
  engine::Callback<float> onMoveHeight;  // m; infinity without ground in range

  void Move(float s, const engine::Vec3& d);
  void Move(const engine::Vec3& v);
  void Move(const engine::Vec2& v);
  void Move(float s);

  engine::Rigidbody* body() const { return rb.get(); }

  static void Bind(engine::TypeBuilder<ZIVOMoveRB>& t);

 protected:
  void OnCreate() override;
  void OnFixedStep() override;

 private:
  engine::Ref<engine::Rigidbody> rb;
};
