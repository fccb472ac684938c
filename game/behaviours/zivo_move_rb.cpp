/*
 * Overwrites the body's velocity on every fixed step and leaves the displacement to the physics
 * engine. The Move overloads only store speed and direction for the next step to read. Each step
 * writes the velocity, then damps the speed, then reports, so listeners hear the already damped
 * speed.
 */
#include "game/behaviours/zivo_move_rb.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/kit_bodies.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void ZIVOMoveRB::OnCreate() {
  rb = &kit::RequireBody(sceneObject());
  rb->setUseGravity(true);
  // Adds to the constraints the body already has, so position locks set elsewhere survive.
  rb->setConstraints(rb->constraints() | engine::RigidbodyConstraints::FreezeRotation);
  rb->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
}

void ZIVOMoveRB::OnFixedStep() {
  if (!rb) return;
  const Vec3 v = math::Normalized(direction) * speed * globalSpeed;
  // Without lockY the vertical velocity is replaced too, which wipes out what gravity added since
  // the last step. With lockY the horizontal part is not stretched to make up for the dropped
  // height.
  rb->setVelocity(Vec3(v.x, lockY ? rb->velocity().y : v.y, v.z));
  if (damping > 0) speed = std::max(0.0f, speed - damping * engine::Time::fixedDeltaTime());
  const float height = kit::GroundDistance(transform().position(), groundCheckDistance, groundLayer);
  onMoveSpeed(speed);
  onMoveDirection(direction);
  onMovePosition(rb->position());
  onMoveHeight(height);
}

void ZIVOMoveRB::Move(float s, const Vec3& d) {
  speed = s;
  direction = d;
}

void ZIVOMoveRB::Move(const Vec3& v) {
  speed = glm::length(v);
  direction = math::Normalized(v);
}

void ZIVOMoveRB::Move(const Vec2& v) {
  speed = glm::length(v);
  // The second component becomes world z: (0, 2) moves at 2 m/s along +z.
  direction = math::Normalized(Vec3(v.x, 0, v.y));
}

void ZIVOMoveRB::Move(float s) {
  speed = s;
  // The heading is fixed at the call and does not follow later turns.
  direction = transform().forward();
}

void ZIVOMoveRB::Bind(engine::TypeBuilder<ZIVOMoveRB>& t) {
  t.Field("globalSpeed", &ZIVOMoveRB::globalSpeed);
  t.Field("speed", &ZIVOMoveRB::speed);
  t.Field("direction", &ZIVOMoveRB::direction);
  t.Field("lockY", &ZIVOMoveRB::lockY);
  t.Field("damping", &ZIVOMoveRB::damping);
  t.Field("groundCheckDistance", &ZIVOMoveRB::groundCheckDistance);
  t.Field("groundLayer", &ZIVOMoveRB::groundLayer);
  t.Event("onMoveSpeed", &ZIVOMoveRB::onMoveSpeed);
  t.Event("onMoveDirection", &ZIVOMoveRB::onMoveDirection);
  t.Event("onMovePosition", &ZIVOMoveRB::onMovePosition);
  t.Event("onMoveHeight", &ZIVOMoveRB::onMoveHeight);
  t.Method("Move", engine::Overload<float, const Vec3&>(&ZIVOMoveRB::Move), {"s", "d"});
  t.Method("Move", engine::Overload<const Vec3&>(&ZIVOMoveRB::Move), {"v"});
  t.Method("Move", engine::Overload<const Vec2&>(&ZIVOMoveRB::Move), {"velocity"});
  t.Method("Move", engine::Overload<float>(&ZIVOMoveRB::Move), {"s"});
}

SKATE_REGISTER_TYPE(ZIVOMoveRB)
