/*
 * Drives jumps through the physics body instead of the transform. OnCreate obtains and configures
 * the body, Jump changes its velocity, and OnFixedStep measures the ground to give the jumps back
 * and report the height.
 */
#include "game/behaviours/zivo_jump_rb.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/kit_bodies.h"

using engine::Vec3;

void ZIVOJumpRB::OnCreate() {
  rb = &kit::RequireBody(sceneObject());
  rb->setUseGravity(true);
  // Adds to the constraints already set, so a frozen position axis stays frozen.
  rb->setConstraints(rb->constraints() | engine::RigidbodyConstraints::FreezeRotation);
  rb->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
}

void ZIVOJumpRB::OnFixedStep() {
  const Vec3 position = transform().position();
  // Infinity stands for no ground within the checked distance.
  if (kit::GroundDistance(position, groundCheckDistance, groundLayer) != engine::Physics::kInfinity) jumpCount_ = 0;
  onJumpHeight(kit::GroundDistance(position, engine::Physics::kInfinity, groundLayer));
}

void ZIVOJumpRB::Jump(float force) {
  if (!rb || jumpCount_ >= maxJump) return;
  const Vec3 v = rb->velocity();
  // Clearing the vertical part first makes each jump equal: falling at -3 m/s, a force of 5 yields
  // +5, not +2. The horizontal motion is kept.
  rb->setVelocity(Vec3(v.x, 0, v.z));
  // VelocityChange ignores the mass, so the force is in m/s.
  rb->AddForce(Vec3(0, globalSpeed * force, 0), engine::ForceMode::VelocityChange);
  ++jumpCount_;
  onJumpSpeed(globalSpeed * force);
}

void ZIVOJumpRB::Jump() { Jump(jumpForce); }

void ZIVOJumpRB::Bind(engine::TypeBuilder<ZIVOJumpRB>& t) {
  t.Field("globalSpeed", &ZIVOJumpRB::globalSpeed);
  t.Field("jumpForce", &ZIVOJumpRB::jumpForce);
  t.Field("maxJump", &ZIVOJumpRB::maxJump);
  t.Field("groundCheckDistance", &ZIVOJumpRB::groundCheckDistance).Tooltip("Ground check distance");
  t.Field("groundLayer", &ZIVOJumpRB::groundLayer);
  t.Event("onJumpSpeed", &ZIVOJumpRB::onJumpSpeed);
  t.Event("onJumpHeight", &ZIVOJumpRB::onJumpHeight);
  t.Method("Jump", engine::Overload<float>(&ZIVOJumpRB::Jump), {"force"});
  t.Method("Jump", engine::Overload<>(&ZIVOJumpRB::Jump));
}

SKATE_REGISTER_TYPE(ZIVOJumpRB)
