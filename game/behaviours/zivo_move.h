#pragma once
// Moves its object's transform every frame at a set speed along a set direction, losing speed to
// damping, and reports speed, direction, position and height every frame (also while standing).
// Each enable restarts it at defaultSpeed along the object's forward axis.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class ZIVOMove : public engine::Behaviour {
  SKATE_TYPE(ZIVOMove, engine::Behaviour)

 public:
  float globalSpeed = 1;                 // multiplier on the displacement
  float defaultSpeed = 0;                // m/s taken at each enable
  float speed = 0;                       // m/s
  engine::Vec3 direction{0, 0, 1};       // normalised when used
  bool lockY = false;                    // no vertical displacement
  float damping = 0;                     // m/s lost per second while moving

  engine::Callback<float> onMoveSpeed;
  engine::Callback<engine::Vec3> onMoveDirection;
  engine::Callback<engine::Vec3> onMovePosition;
  engine::Callback<float> onMoveHeight;

  void move(float s, const engine::Vec3& d);
  void move(const engine::Vec3& v);
  void move(const engine::Vec2& v);
  void move(float s);
  void move();

  static void Bind(engine::TypeBuilder<ZIVOMove>& t);

 protected:
  void OnEnable() override;
  void OnUpdate() override;
};
