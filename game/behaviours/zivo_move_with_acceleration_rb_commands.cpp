// The mover's commands: moves, start and stop with the stop latch, boosts and slow-downs on the shared
// speed multiplier, the boost decay of the fixed step, the forced speed and the collision impulses.
// Commands only set targets, flags and the multiplier; the fixed step turns them into motion.

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// --- moves -------------------------------------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::Move(Vec2 inputDirection) { Move(inputDirection, false); }

void ZIVOMoveWithAccelerationRB::Move(Vec2 inputDirection, bool value) {
  isMoveCommandSelf = value;
  Vec2 input = isSPlineMode ? ConvertInput(inputDirection) : inputDirection;
  mInputDirection = input;
  if (glm::length(input) > 0.01f) {
    // Not normalised: outside spline mode a half-tilted stick gives half the velocity.
    targetDirection = DirectionFor(Vec3(input.x, 0, input.y));
    targetSpeed = baseSpeed;
  } else {
    targetSpeed = 0;
  }
  convertDirection();
}

void ZIVOMoveWithAccelerationRB::Move(Vec3 moveDirection) {
  if (glm::length(moveDirection) <= 0.01f) {
    targetSpeed = 0;
    return;
  }
  targetDirection = math::Normalized(moveDirection);
  targetSpeed = baseSpeed;
}

void ZIVOMoveWithAccelerationRB::Move() { targetSpeed = baseSpeed; }

void ZIVOMoveWithAccelerationRB::StartMove() {
  // The latch is cleared before the forward move, so that a start from a standstill (which set the
  // latch) takes effect at once rather than at the next outside move command.
  isStopCommand = false;
  isCachedSideDist = false;  // the next side distance becomes the lane origin
  Move(Vec2(0, 1), false);
  isMoveCommandSelf = true;
}

void ZIVOMoveWithAccelerationRB::StopMove() {
  isCachedSideDist = false;
  isStopCommand = true;  // makes the move below convert to no input in spline mode
  Move(Vec2(0, 0), false);
}

void ZIVOMoveWithAccelerationRB::Stop() {
  targetSpeed = 0;
  speed = 0;
}

void ZIVOMoveWithAccelerationRB::StopSmooth() { targetSpeed = 0; }

// --- boosts and slow-downs --------------------------------------------------------------------------
// The multiplier is a fraction of the base speed added on top of the ramped speed; commands take
// percents. Positive values boost, negative ones slow down.

void ZIVOMoveWithAccelerationRB::BoostSpeed() {
  speedMultiplier = speedMultiplierDefault;
  if (isBoosting) return;
  StartMove();
  onBoostSpeedStart.Raise();
  isBoosting = true;
}

void ZIVOMoveWithAccelerationRB::BoostSpeed(float boostPercent) {
  const float a = boostPercent / 100;
  // A boost never lowers a stronger one; with 0 it only lifts a slow-down back to 0.
  if (speedMultiplier < 0.9f * a) {
    onBoostSpeedStart.Raise();
    onBoostSpeed.Raise(true);
    speedMultiplier = a;
  }
  if (boostPercent != 0 && !isBoosting) {
    StartMove();
    isBoosting = true;
  }
}

void ZIVOMoveWithAccelerationRB::BoostSpeed(float boostPercent, Vec3 boostDirection) {
  const float a = boostPercent / 100;
  if (speedMultiplier < 0.9f * a) {
    speedMultiplier = a;
    onBoostSpeedStart.Raise();
    onBoostSpeed.Raise(true);
  }
  if (boostPercent != 0 && !isBoosting) {
    StartMove();
    isBoosting = true;
    SidewaysPush(boostDirection, a);
  }
}

void ZIVOMoveWithAccelerationRB::BoostSpeedWithDecay(float boostPercent, bool decayToDefault) {
  const float a = boostPercent / 100;
  speedMultiplier = a;
  targetBoostMultiplier = decayToDefault ? speedMultiplierDefault : 0.0f;
  onBoostMultiplierChanged.Raise(a);
}

void ZIVOMoveWithAccelerationRB::BoostSpeedWithDecay(float boostPercent, Vec3 boostDirection, bool decayToDefault) {
  BoostSpeedWithDecay(boostPercent, decayToDefault);
  SidewaysPush(boostDirection, boostPercent / 100);
}

void ZIVOMoveWithAccelerationRB::ReduceSpeed(float percent) {
  if (!isBoosting) speedMultiplier -= percent / 100;  // slow-downs add up
}

void ZIVOMoveWithAccelerationRB::ReduceSpeedSoft() { speedMultiplier = -0.1f; }

void ZIVOMoveWithAccelerationRB::SetSpeedMultiplier(float percent) {
  if (!isBoosting) speedMultiplier = percent / 100;
}

void ZIVOMoveWithAccelerationRB::SetTargetBoostMultiplier(float targetMultiplier) {
  targetBoostMultiplier = targetMultiplier;
}

void ZIVOMoveWithAccelerationRB::SetBoostDecayEnabled(bool enabled) { enableBoostDecay = enabled; }

void ZIVOMoveWithAccelerationRB::SidewaysPush(Vec3 boostDirection, float multiplier) {
  if (math::SqrMagnitude(boostDirection) <= 0.01f) return;
  const Vec3 side = math::Cross(math::Normalized(boostDirection), math::Normalized(velocity));
  if (math::SqrMagnitude(side) > 0.01f) velocity += math::Normalized(side) * multiplier * speed * globalSpeed;
}

void ZIVOMoveWithAccelerationRB::UpdateBoostDecay(float dt) {
  if (!enableBoostDecay) return;
  if (std::fabs(speedMultiplier - targetBoostMultiplier) <= 0.01f) return;
  speedMultiplier = math::MoveTowards(speedMultiplier, targetBoostMultiplier, boostDecayRate * dt);
  onBoostMultiplierChanged.Raise(speedMultiplier);
  if (std::fabs(speedMultiplier) <= 0.01f) {
    const bool endsBoost = speedMultiplier >= 0;  // a slow-down that wore off ends no boost
    speedMultiplier = 0;
    if (!endsBoost) return;
    onBoostSpeedStop.Raise();
    if (isMoveCommandSelf) StopMove();
    isBoosting = false;
    onBoostSpeed.Raise(false);
  } else if (speedMultiplier > 0) {
    onBoostSpeedProcess.Raise(speedMultiplier);
    // A boost that started the racer keeps driving it forward, toward its lane origin.
    if (isMoveCommandSelf) Move(Vec2(0, 1), true);
  }
}

// --- forced speed and impulses ---------------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::forceSpeed(float newSpeed) {
  speed = newSpeed;
  // The two ratio callbacks carry the new speed itself here; the next fixed step raises the smoothed
  // ratios again.
  onSpeedRatioChanged.Raise(newSpeed);
  onSpeedRatioWithMaxChanged.Raise(newSpeed);
  onMoveNormalSpeed.Raise(isGrounded && !isStartMove ? speed : 0.0f);
}

void ZIVOMoveWithAccelerationRB::AddVelocity(Vec3 v) { velocity += v; }

void ZIVOMoveWithAccelerationRB::ApplyCollisionForceDefault() {
  ApplyCollisionForce(defaultCollisionForce);
}

void ZIVOMoveWithAccelerationRB::ApplyCollisionForce(float force) {
  if (engine::Rigidbody* body = rb.get())
    body->AddForce(-math::Normalized(direction) * force * collisionForceMultiplier, engine::ForceMode::Impulse);
}

void ZIVOMoveWithAccelerationRB::ApplyCollisionForce(float force, Vec3 bounceDirection) {
  if (engine::Rigidbody* body = rb.get())
    body->AddForce(math::Normalized(bounceDirection) * force * collisionForceMultiplier, engine::ForceMode::Impulse);
}
