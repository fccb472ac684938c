/*
 * Moves the transform directly, without physics: each update turns the stored speed and direction
 * into a displacement and then raises the four reports. The move overloads only store those two
 * values, so a call takes effect at the next update.
 */
#include "game/behaviours/zivo_move.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void ZIVOMove::OnEnable() { move(); }

void ZIVOMove::OnUpdate() {
  engine::Transform& self = transform();
  const float dt = engine::Time::deltaTime();
  // A zero or negative speed skips both the step and the damping, so a negative speed never drives
  // the object backwards.
  if (speed > 0) {
    Vec3 step = math::Normalized(direction) * speed * globalSpeed * dt;
    // The height is dropped after scaling, so a slanted direction covers less ground: (0.6, 0.8,
    // 0) at 5 m/s leaves 3 m/s.
    if (lockY) step.y = 0;
    self.setPosition(self.position() + step);
    if (damping > 0) speed = std::max(0.0f, speed - damping * dt);
  }
  const Vec3 position = self.position();
  onMoveSpeed(speed);
  onMoveDirection(direction);
  onMovePosition(position);
  onMoveHeight(position.y);
}

void ZIVOMove::move(float s, const Vec3& d) {
  speed = s;
  direction = d;
}

void ZIVOMove::move(const Vec3& v) {
  // The vector carries both values: (3, 0, 4) gives speed 5 along (0.6, 0, 0.8).
  speed = glm::length(v);
  direction = math::Normalized(v);
}

void ZIVOMove::move(const Vec2& v) {
  speed = glm::length(v);
  direction = math::Normalized(Vec3(v.x, 0, v.y));
}

void ZIVOMove::move(float s) {
  speed = s;
  // Forward is sampled once; turning the object later does not bend its path.
  direction = transform().forward();
}

void ZIVOMove::move() { move(defaultSpeed); }

void ZIVOMove::Bind(engine::TypeBuilder<ZIVOMove>& t) {
  t.Field("globalSpeed", &ZIVOMove::globalSpeed);
  t.Field("defaultSpeed", &ZIVOMove::defaultSpeed);
  t.Field("speed", &ZIVOMove::speed);
  t.Field("direction", &ZIVOMove::direction);
  t.Field("lockY", &ZIVOMove::lockY);
  t.Field("damping", &ZIVOMove::damping);
  t.Event("onMoveSpeed", &ZIVOMove::onMoveSpeed);
  t.Event("onMoveDirection", &ZIVOMove::onMoveDirection);
  t.Event("onMovePosition", &ZIVOMove::onMovePosition);
  t.Event("onMoveHeight", &ZIVOMove::onMoveHeight);
  t.Method("move", engine::Overload<float, const Vec3&>(&ZIVOMove::move), {"s", "d"});
  t.Method("move", engine::Overload<const Vec3&>(&ZIVOMove::move), {"v"});
  t.Method("move", engine::Overload<const Vec2&>(&ZIVOMove::move), {"v"});
  t.Method("move", engine::Overload<float>(&ZIVOMove::move), {"s"});
  t.Method("move", engine::Overload<>(&ZIVOMove::move));
}

SKATE_REGISTER_TYPE(ZIVOMove)
