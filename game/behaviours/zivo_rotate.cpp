/*
 * Each update builds a step in Euler degrees, turns the transform by it, reports, and only then
 * takes off the damping. The rotate overloads turn nothing themselves: they set speed and
 * direction for the next update. Listeners are therefore told the speed before that frame's
 * damping.
 */
#include "game/behaviours/zivo_rotate.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void ZIVORotate::OnUpdate() {
  if (speed <= 0) return;
  const float dt = engine::Time::deltaTime();
  // At speed 90, globalSpeed 1 and dt 0.02 the step is 1.8 degrees long.
  Vec3 step = math::Normalized(direction) * speed * globalSpeed * dt;
  // Dropped after scaling, so X and Z keep their own share instead of growing to make up the
  // speed.
  if (lockY) step.y = 0;
  engine::Transform& self = transform();
  self.Rotate(step, engine::Space::Self);
  onRotateSpeed(speed);
  onRotateDirection(direction);
  onRotateRotation(self.eulerAngles());
  if (damping > 0) speed = std::max(0.0f, speed - damping * dt);
}

void ZIVORotate::rotate(float s, const Vec3& d) {
  speed = s;
  direction = d;
}

void ZIVORotate::rotate(const Vec3& v) {
  speed = glm::length(v);
  direction = math::Normalized(v);
}

// The vector lies on the XZ plane: (3, 4) gives speed 5 and direction (0.6, 0, 0.8).
void ZIVORotate::rotate(const Vec2& v) {
  speed = glm::length(v);
  direction = math::Normalized(Vec3(v.x, 0, v.y));
}

void ZIVORotate::Bind(engine::TypeBuilder<ZIVORotate>& t) {
  t.Field("globalSpeed", &ZIVORotate::globalSpeed);
  t.Field("speed", &ZIVORotate::speed);
  t.Field("direction", &ZIVORotate::direction);
  t.Field("lockY", &ZIVORotate::lockY);
  t.Field("damping", &ZIVORotate::damping);
  t.Event("onRotateSpeed", &ZIVORotate::onRotateSpeed);
  t.Event("onRotateDirection", &ZIVORotate::onRotateDirection);
  t.Event("onRotateRotation", &ZIVORotate::onRotateRotation);
  t.Method("rotate", engine::Overload<float, const Vec3&>(&ZIVORotate::rotate), {"s", "d"});
  t.Method("rotate", engine::Overload<const Vec3&>(&ZIVORotate::rotate), {"v"});
  t.Method("rotate", engine::Overload<const Vec2&>(&ZIVORotate::rotate), {"v"});
}

SKATE_REGISTER_TYPE(ZIVORotate)
