// The mover's lifecycle, its fixed step, the velocity composition, the steering conversion, the
// inputs from the track follower and its registration.

#include "game/behaviours/zivo_move_with_acceleration_rb.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// --- lifecycle ---------------------------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::OnCreate() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) {
    // The body is a required companion: a template without one still gets a racer that moves.
    engine::Log::Warning("[ZIVOMoveWithAccelerationRB] '" + name() + "' has no Rigidbody; one is added", this);
    body = sceneObject().AddComponent<engine::Rigidbody>();
  }
  rb = body;
  body->setUseGravity(true);
  // Replaces the whole constraint set, so position locks configured on the body are lost here,
  // unlike in ZIVOMoveRB, which adds to them.
  body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  body->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  body->setSolverIterations(10);
  body->setSolverVelocityIterations(10);
  // Starts the target at the configured direction; otherwise UpdateDirection would pull the racer
  // away from it on the first step, before any command came in.
  targetDirection = direction;
}

void ZIVOMoveWithAccelerationRB::OnStart() {
  // Gives listeners a resting value before the first motion report, so that displays do not start
  // with leftovers. The position is the one real reading.
  onSpeedRatioChanged.Raise(0);
  onSpeedRatioWithMaxChanged.Raise(0);
  onStartMove.Raise(false);
  onMoveSpeed.Raise(0);
  onMoveScaleSpeed.Raise(0);
  onMoveDirection.Raise(Vec3(0.0f));
  onMovePosition.Raise(transform().position());
  onMoveVelocity.Raise(Vec3(0.0f));
  onMoveVelocityY.Raise(0);
}

void ZIVOMoveWithAccelerationRB::OnDisable() {
  // A switch-off routine ends with its object's deactivation without switching the ray back on; a
  // pooled racer would then come back blind to the road.
  EndRaycastSwitchOff();
}

void ZIVOMoveWithAccelerationRB::OnDestroy() {
  // One list per argument type, because callbacks with different arguments are unrelated types and
  // cannot share a loop. A new callback has to be added to the list of its type as well as to
  // Bind.
  for (engine::Callback<Vec3>* c : {&onPreprocessingWithVelocity, &onPreprocessingDirection, &onMoveDirection,
                                     &onMovePosition, &onMoveVelocity, &onNormalRoad})
    c->Clear();
  for (engine::Callback<float>* c :
       {&onAngleDeltaChanged, &onAngleDeltaChangedInBoundRadius, &onMoveSpeed, &onMoveScaleSpeed, &onMoveVelocityY,
        &onMoveNormalSpeed, &onSpeedRatioChanged, &onSpeedRatioWithMaxChanged, &onBoostSpeedProcess,
        &onBoostMultiplierChanged})
    c->Clear();
  for (engine::Callback<bool>* c : {&onStartMove, &onBoostSpeed, &onGroundedChanged, &onJumping, &isNotUseAddGravity})
    c->Clear();
  for (engine::Callback<>* c :
       {&onStop, &onBoostSpeedStart, &onBoostSpeedStop, &onJumpStart, &onJumpHigh, &onJumpEnd, &onLandFromHeight})
    c->Clear();
  isMoving = false;
  isGrounded = false;
  // With this down, the next UpdateSplineSideDist takes a fresh lane origin.
  isCachedSideDist = false;
  wasAboveRaycastRange = false;
  isStopCommand = false;
}

// --- the fixed step ------------------------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::OnFixedStep() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // A pause freezes the whole step: speed, timers and reports stand still while the body is
  // kinematic. The stored speed is kept, so the first step after the pause writes the matching
  // velocity again.
  if (isPause) {
    if (!body->isKinematic()) body->setIsKinematic(true);
    return;
  }
  // This also undoes a kinematic switch made by other code; only isPause holds the body for longer
  // than one step.
  if (body->isKinematic()) body->setIsKinematic(false);

  const float dt = engine::Time::fixedDeltaTime();
  // The order matters. Speed and direction must be settled before ComposeVelocity multiplies them,
  // and that call rebuilds the velocity from scratch, so a change to it lasts only if made between
  // there and ApplyMovement, which hands it to the body. Damping comes after, so its effect on the
  // motion shows one step later.
  UpdateSpeed(dt);
  UpdateDirection();
  if (targetSpeed == 0) Coast();
  UpdateBoostDecay(dt);
  const float composed = ComposeVelocity();
  onPreprocessingWithVelocity.Raise(velocity);  // a listener's SetVelocity replaces it here
  CheckGroundContact();
  ReportMotion(composed);
  CalculateSpeedRatio();
  ApplyGravity(dt);
  ApplyMovement();
  ApplyDamping(dt);
  UpdateStartWindow(dt);
  SmoothSpeedRatios();
}

void ZIVOMoveWithAccelerationRB::UpdateSpeed(float dt) {
  // A forced target is taken in a single step, past both acceleration and deceleration.
  if (forceTargetSpeed) {
    speed = targetSpeed;
    return;
  }
  // Within 0.01 of the target the speed is left as it is, not snapped.
  if (std::fabs(speed - targetSpeed) <= 0.01f) return;
  // The rate depends on which side of the target the speed is: at speed 10 with target 20,
  // acceleration 5 and a step of 0.02 s it becomes 10.1. MoveTowards stops at the target rather
  // than passing it.
  const float rate = targetSpeed > speed ? acceleration : deceleration;
  speed = math::MoveTowards(speed, targetSpeed, rate * dt);
}

// Closes a fixed share of the gap per step, without the step time, so a different fixed step rate
// changes how fast the racer turns. Halfway from (0, 0, 1) to (1, 0, 0) the direction is (0.5, 0,
// 0.5), about 0.71 long, and the speed drops to 71 percent there.
void ZIVOMoveWithAccelerationRB::UpdateDirection() {
  // Neither clamped nor renormalised: during a turn the direction is shorter than 1 and the racer
  // slows with it.
  direction += (targetDirection - direction) * updateDirSpeed;
}

// Runs on each step with a target speed of 0, in two phases: above speed 1 the racer still steers
// itself, and at 1 or below it is declared stopped. The new target direction is picked up by
// UpdateDirection on the next step, as this step's easing has already run.
void ZIVOMoveWithAccelerationRB::Coast() {
  if (std::fabs(speed) > 1) {
    // Must come down before ConvertInput, which returns a zero vector while the flag is up; the
    // coast would then keep its old target direction.
    isStopCommand = false;
    isMoving = true;
    Vec2 input(0, 1);  // a neutral stick: back toward the lane origin
    if (isSPlineMode) input = ConvertInput(input);
    // Unlike a move command, the coast steers with a unit direction in every mode.
    if (glm::length(input) > 0.01f)
      targetDirection = math::Normalized(DirectionFor(math::Normalized(Vec3(input.x, 0, input.y))));
    // Called even if the input was too short to steer, so the angle reports keep easing during the
    // whole coast.
    convertDirection();
  } else if (isMoving) {
    // isMoving guards this branch, so the stop events go out once per stop and not on each step at
    // rest. The boost events are raised whether or not a boost was running, so listeners must
    // accept a stop without a start.
    isStopCommand = true;
    isMoving = false;
    onStop.Raise();
    onBoostSpeedStop.Raise();
    onBoostSpeed.Raise(false);
    onMoveNormalSpeed.Raise(0);
  }
}

float ZIVOMoveWithAccelerationRB::ComposeVelocity() {
  // The speed scale grows by only 1.15/15 per unit of base speed: every board cruises near 40-50 m/s.
  const float scale = ((baseSpeed - 45) / 15 + 38) * 1.15f;
  // The speed counts as a fraction of baseSpeed, and the multiplier adds its own share even at
  // speed 0. With baseSpeed 45 the scale is 43.7: at speed 45, globalSpeed 1 and multiplier 0.5
  // the sum is 21.85 + 43.7 = 65.55. baseSpeed is a divisor and has to stay above 0.
  const float composed = speedMultiplier * scale + globalSpeed * speed * scale / baseSpeed;
  // A negative sum gives no motion instead of reverse. The return value stays unclamped, since
  // ReportMotion needs the raw sum for its conversion.
  velocity = direction * std::max(0.0f, composed);
  return composed;
}

void ZIVOMoveWithAccelerationRB::ReportMotion(float composed) {
  // This over composed equals baseSpeed / scale, which turns a velocity in m/s back into board
  // units. With baseSpeed 60 the scale is 44.85, so a full-speed velocity of 44.85 is reported as
  // 60. Using the velocity's length lets the report follow a listener's replacement and the
  // slowdown in turns; a zero sum is caught because it would be the divisor.
  const float statSpeed = speed * globalSpeed + baseSpeed * speedMultiplier;
  onMoveSpeed.Raise(composed == 0 ? 0.0f : statSpeed / composed * glm::length(velocity));
  onMoveScaleSpeed.Raise(composed);
  onMoveDirection.Raise(direction);
  onMovePosition.Raise(rb ? rb->position() : transform().position());
  onMoveVelocity.Raise(velocity);
  onMoveVelocityY.Raise(velocity.y);
}

void ZIVOMoveWithAccelerationRB::CalculateSpeedRatio() {
  if (baseSpeed <= 0.001f) {
    currentSpeedRatio = 0;
    return;
  }
  // A ratio of 1 means full base speed with the default multiplier: for baseSpeed 40 and both
  // multipliers at 0.5 it is (40 + 20) / (40 * 1.5) = 1. Stronger boosts go above 1. With a
  // baseSpeed near 0 this ratio is set to 0 and the one below keeps its last value.
  currentSpeedRatio = (speed * globalSpeed + baseSpeed * speedMultiplier) / (baseSpeed * (1 + speedMultiplierDefault));
  // The boost part counts double here: speed 40, globalSpeed 1, baseSpeed 40 and multiplier 0.5
  // give 80, to be measured against maxSpeedAchieved.
  currentSpeedWithMaxRatio = (speed * globalSpeed + 2 * baseSpeed * speedMultiplier) / maxSpeedAchieved;
}

void ZIVOMoveWithAccelerationRB::ApplyMovement() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // With lockY the body's own vertical velocity is written back, so falls and bounces from the
  // physics engine carry on; without it the composed one replaces them.
  const float vertical = lockY ? body->velocity().y : velocity.y;
  body->setVelocity(Vec3(velocity.x, vertical, velocity.z));
}

void ZIVOMoveWithAccelerationRB::ApplyDamping(float dt) {
  // Comes on top of the deceleration in UpdateSpeed: with deceleration 10 and damping 5 a coasting
  // racer loses about 15 per second. It does nothing while a target speed is set.
  if (damping > 0 && targetSpeed == 0) speed = std::max(0.0f, speed - damping * dt);
}

void ZIVOMoveWithAccelerationRB::UpdateStartWindow(float dt) {
  // The timer adds up only while there is input, so letting go pauses the window and pressing
  // again at speed resumes it. With a duration of 0.5 s and steps of 0.02 s it lasts about 25
  // steps. Both branches raise their events on every step, not only on a change.
  const float input = glm::length(mInputDirection);
  // The window restarts only once the input is gone and the racer has slowed below half its speed.
  if (input <= 0.01f && speed < 0.5f * baseSpeed) moveStartTimer = 0;
  if (input > 0.01f && moveStartTimer < moveStartDuration) {
    moveStartTimer += dt;
    onStartMove.Raise(true);
    isStartMove = true;
    onMoveNormalSpeed.Raise(0);
  } else {
    onStartMove.Raise(false);
    isStartMove = false;
    // In the air this reads 0 although the racer is still travelling.
    onMoveNormalSpeed.Raise(isGrounded ? speed : 0.0f);
  }
}

void ZIVOMoveWithAccelerationRB::SmoothSpeedRatios() {
  // Closes a tenth of the gap per step: a jump from 0 to 1 reads 0.1, 0.19, 0.271 and passes 0.9
  // after 22 steps. The share is per step, so it too depends on the fixed step rate.
  smoothSpeedRatio += (currentSpeedRatio - smoothSpeedRatio) * 0.1f;
  onSpeedRatioChanged.Raise(smoothSpeedRatio);
  smoothSpeedWithMaxRatio += (currentSpeedWithMaxRatio - smoothSpeedWithMaxRatio) * 0.1f;
  onSpeedRatioWithMaxChanged.Raise(smoothSpeedWithMaxRatio);
}

// --- steering --------------------------------------------------------------------------------------

Vec2 ZIVOMoveWithAccelerationRB::ConvertInput(Vec2 input) const {
  if (isStopCommand) return Vec2(0.0f);
  // With handle 7 the gain is 6.5: a full stick holds the racer 6.5 m from its lane origin. Only the
  // stick's x is read; the forward part is always d.
  const float gain = (handle - 5) * 0.25f + 6;
  // The lateral part is the wanted offset minus the present one, so it shrinks to 0 as the racer
  // arrives. With handle 7, a stick x of -1 and a racer 2 m off its origin it is 6.5 - 2 = 4.5;
  // with d at 10 the result is about (0.41, 0.91). A larger d makes the approach gentler.
  const float lateral = gain * -input.x - (splineSideDist - startSPlineSideDist);
  return math::Normalized(Vec2(lateral, d));
}

// Turns the sideways part of the target direction into a smoothed angle value: an x of 0.4 settles
// at 1.0, starting from 0 with a first value of 0.2. The angle events go out before the
// preprocessing event, so a direction set by its listener shows in them only at the next update.
void ZIVOMoveWithAccelerationRB::convertDirection() {
  // Eased once per update, not per second: it runs faster when move commands come every frame.
  smoothInputDirectionX += (2.5f * targetDirection.x - smoothInputDirectionX) * 0.2f;
  onAngleDeltaChanged.Raise(smoothInputDirectionX + blendAngleDelta);
  // The blend offset is left out here, so the bound applies to the steering part alone. max_radius
  // must not be negative, or the limits would swap.
  onAngleDeltaChangedInBoundRadius.Raise(math::Clamp(smoothInputDirectionX, -max_radius, max_radius));
  onPreprocessingDirection.Raise(targetDirection);  // a listener's SetDirection replaces it here
}

Vec3 ZIVOMoveWithAccelerationRB::DirectionFor(Vec3 planar) const {
  switch (directionMode) {
    case DirectionMode::Absolute: return planar;
    // Uses the full rotation, not just the heading, so a pitched racer gets a direction with a
    // vertical part.
    case DirectionMode::Relative: return transform().rotation() * planar;
  }
  // Reached only by a value outside the two enumerators; the direction is then plain world
  // forward.
  return math::kForward;
}

// --- inputs from the track follower --------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::UpdateSplineSideDist(float sideDistance) {
  splineSideDist = sideDistance;
  // The first distance after a reset becomes the lane origin that ConvertInput steers around: a
  // racer first reported at 3 m keeps returning to 3 m. With isAutoCenterSpline the origin is 0,
  // which draws it to the spline itself.
  if (!isCachedSideDist) {
    isCachedSideDist = true;
    startSPlineSideDist = isAutoCenterSpline ? 0.0f : sideDistance;
  }
}

void ZIVOMoveWithAccelerationRB::setSplineUpVector(Vec3 up) {
  // A vector shorter than about 0.03 has no reliable direction, so the last good up is kept.
  if (math::SqrMagnitude(up) > 0.001f) splineUp = math::Normalized(up);
}

// Lasts only for the current step, as ComposeVelocity overwrites it on the next; a call made
// between steps has no effect on the body.
void ZIVOMoveWithAccelerationRB::SetVelocity(Vec3 v) { velocity = v; }

// Sets only the target, which the actual direction then eases toward. The length of the argument
// is dropped, so it cannot be used to change the speed.
void ZIVOMoveWithAccelerationRB::SetDirection(Vec3 v) { targetDirection = math::Normalized(v); }

void ZIVOMoveWithAccelerationRB::setBlendAngleDelta(float value) { blendAngleDelta = value; }

void ZIVOMoveWithAccelerationRB::SetMaxRadius(float value) { max_radius = value; }

// The tolerance matches the one in UpdateSpeed, which may leave the speed up to 0.01 short for
// good. A tighter check here might never come true.
bool ZIVOMoveWithAccelerationRB::HasReachedTargetSpeed() const { return std::fabs(speed - targetSpeed) < 0.01f; }

bool ZIVOMoveWithAccelerationRB::IsBoostDecaying() const {
  // True on either side of the target, so a multiplier still below it counts as well.
  return enableBoostDecay && std::fabs(speedMultiplier - targetBoostMultiplier) > 0.001f;
}

// --- registration ----------------------------------------------------------------------------------

void ZIVOMoveWithAccelerationRB::Bind(engine::TypeBuilder<ZIVOMoveWithAccelerationRB>& t) {
  using engine::Overload;

  // The quoted names are independent of the C++ members: renaming a member leaves its registered
  // name unchanged, and whatever looks it up by that name keeps working only while the string
  // stays.
  t.Field("globalSpeed", &Self::globalSpeed).Header("Speed Settings");
  t.Field("baseSpeed", &Self::baseSpeed);
  t.Field("speedMultiplierDefault", &Self::speedMultiplierDefault);
  t.Field("acceleration", &Self::acceleration).Header("Acceleration Settings");
  t.Field("deceleration", &Self::deceleration);
  t.Field("direction", &Self::direction).Header("Movement Settings");
  t.Field("lockY", &Self::lockY);
  t.Field("damping", &Self::damping);
  t.Field("directionMode", &Self::directionMode).Header("Control Mode");
  t.Field("useAdditionalGravity", &Self::useAdditionalGravity).Header("Gravity Settings");
  t.Field("additionalGravityMultiplier", &Self::additionalGravityMultiplier);
  t.Field("useRoadGravity", &Self::useRoadGravity);
  t.Field("roadGravityMultiplier", &Self::roadGravityMultiplier);
  t.Field("enableBoostDecay", &Self::enableBoostDecay).Header("Boost Decay Settings");
  t.Field("boostDecayRate", &Self::boostDecayRate);
  t.Field("enableCollisionForce", &Self::enableCollisionForce).Header("Collision Force Settings");
  t.Field("defaultCollisionForce", &Self::defaultCollisionForce);
  t.Field("collisionForceMultiplier", &Self::collisionForceMultiplier);
  t.Field("enableTerrainFollowing", &Self::enableTerrainFollowing).Header("Terrain Following Settings");
  t.Field("roadLayer", &Self::roadLayer);
  t.Field("raycastDistance", &Self::raycastDistance);
  t.Field("raycastJumpDistanceThreadHold", &Self::raycastJumpDistanceThreadHold);
  t.Field("raycastOriginHeight", &Self::raycastOriginHeight);
  t.Field("raycastGroundThreadhold", &Self::raycastGroundThreadhold);
  t.Field("belowRoadNormalThreshold", &Self::belowRoadNormalThreshold)
      .Header("Below Road Detection")
      .Tooltip("When the dot product of the hit normal and the track up is below this threshold, the racer is "
               "under the road and the hit is ignored");
  t.Field("moveStartDuration", &Self::moveStartDuration).Header("Move Start Settings");
  t.Field("isSPlineMode", &Self::isSPlineMode).Header("Move Handle Settings");
  t.Field("handle", &Self::handle);
  t.Field("d", &Self::d);
  t.Field("forceTargetSpeed", &Self::forceTargetSpeed);
  t.Field("isPause", &Self::isPause);
  t.Field("updateDirSpeed", &Self::updateDirSpeed);
  t.Field("isAutoCenterSpline", &Self::isAutoCenterSpline);

  // Run-time state, visible to tools but never carried by data files or copies.
  t.Field("rb", &Self::rb).Private();
  t.Field("speed", &Self::speed).Private();
  t.Field("targetSpeed", &Self::targetSpeed).Private();
  t.Field("speedMultiplier", &Self::speedMultiplier).Private();
  t.Field("targetBoostMultiplier", &Self::targetBoostMultiplier).Private();
  t.Field("isBoosting", &Self::isBoosting).Private();
  t.Field("targetDirection", &Self::targetDirection).Private();
  t.Field("velocity", &Self::velocity).Private();
  t.Field("isMoving", &Self::isMoving).Private();
  t.Field("isStopCommand", &Self::isStopCommand).Private();
  t.Field("isMoveCommandSelf", &Self::isMoveCommandSelf).Private();
  t.Field("mInputDirection", &Self::mInputDirection).Private();
  t.Field("moveStartTimer", &Self::moveStartTimer).Private();
  t.Field("isStartMove", &Self::isStartMove).Private();
  t.Field("currentSpeedRatio", &Self::currentSpeedRatio).Private();
  t.Field("smoothSpeedRatio", &Self::smoothSpeedRatio).Private();
  t.Field("currentSpeedWithMaxRatio", &Self::currentSpeedWithMaxRatio).Private();
  t.Field("smoothSpeedWithMaxRatio", &Self::smoothSpeedWithMaxRatio).Private();
  t.Field("splineSideDist", &Self::splineSideDist).Private();
  t.Field("startSPlineSideDist", &Self::startSPlineSideDist).Private();
  t.Field("isCachedSideDist", &Self::isCachedSideDist).Private();
  t.Field("smoothInputDirectionX", &Self::smoothInputDirectionX).Private();
  t.Field("blendAngleDelta", &Self::blendAngleDelta).Private();
  t.Field("max_radius", &Self::max_radius).Private();
  t.Field("splineUp", &Self::splineUp).Private();
  t.Field("enable_raycast_ground", &Self::enable_raycast_ground).Private();
  t.Field("isGrounded", &Self::isGrounded).Private();
  t.Field("roadNormal", &Self::roadNormal).Private();
  t.Field("SmoothRoadNormal", &Self::SmoothRoadNormal).Private();
  t.Field("isUseAddGravity", &Self::isUseAddGravity).Private();
  t.Field("gravityTime", &Self::gravityTime).Private();
  t.Field("smoothRoadGravity", &Self::smoothRoadGravity).Private();
  t.Field("smoothAddGravity", &Self::smoothAddGravity).Private();
  t.Field("isJump", &Self::isJump).Private();
  t.Field("wasAboveRaycastRange", &Self::wasAboveRaycastRange).Private();
  t.Field("isHighStarted", &Self::isHighStarted).Private();

  t.Event("onPreprocessingWithVelocity", &Self::onPreprocessingWithVelocity);
  t.Event("onPreprocessingDirection", &Self::onPreprocessingDirection);
  t.Event("onAngleDeltaChanged", &Self::onAngleDeltaChanged);
  t.Event("onAngleDeltaChangedInBoundRadius", &Self::onAngleDeltaChangedInBoundRadius);
  t.Event("onMoveSpeed", &Self::onMoveSpeed);
  t.Event("onMoveScaleSpeed", &Self::onMoveScaleSpeed);
  t.Event("onMoveDirection", &Self::onMoveDirection);
  t.Event("onMovePosition", &Self::onMovePosition);
  t.Event("onMoveVelocity", &Self::onMoveVelocity);
  t.Event("onMoveVelocityY", &Self::onMoveVelocityY);
  t.Event("onStartMove", &Self::onStartMove);
  t.Event("onMoveNormalSpeed", &Self::onMoveNormalSpeed);
  t.Event("onSpeedRatioChanged", &Self::onSpeedRatioChanged);
  t.Event("onSpeedRatioWithMaxChanged", &Self::onSpeedRatioWithMaxChanged);
  t.Event("onStop", &Self::onStop);
  t.Event("onBoostSpeedStart", &Self::onBoostSpeedStart);
  t.Event("onBoostSpeedProcess", &Self::onBoostSpeedProcess);
  t.Event("onBoostSpeedStop", &Self::onBoostSpeedStop);
  t.Event("onBoostSpeed", &Self::onBoostSpeed);
  t.Event("onBoostMultiplierChanged", &Self::onBoostMultiplierChanged);
  t.Event("onGroundedChanged", &Self::onGroundedChanged);
  t.Event("onJumping", &Self::onJumping);
  t.Event("onNormalRoad", &Self::onNormalRoad);
  t.Event("onJumpStart", &Self::onJumpStart);
  t.Event("onJumpHigh", &Self::onJumpHigh);
  t.Event("onJumpEnd", &Self::onJumpEnd);
  t.Event("onLandFromHeight", &Self::onLandFromHeight);
  t.Event("isNotUseAddGravity", &Self::isNotUseAddGravity);

  // The argument is registered as d, although the parameter is called sideDistance; it is
  // unrelated to the field d above.
  t.Method("UpdateSplineSideDist", &Self::UpdateSplineSideDist, {"d"});
  t.Method("setSplineUpVector", &Self::setSplineUpVector, {"up"});
  t.Method("SetVelocity", &Self::SetVelocity, {"v"});
  t.Method("SetDirection", &Self::SetDirection, {"v"});
  t.Method("setBlendAngleDelta", &Self::setBlendAngleDelta, {"value"});
  t.Method("SetMaxRadius", &Self::SetMaxRadius, {"value"});
  // Overloads in this order: the binder takes the first that fits the event's arguments.
  t.Method("Move", Overload<Vec2>(&Self::Move), {"inputDirection"});
  t.Method("Move", Overload<Vec2, bool>(&Self::Move), {"inputDirection", "value"});
  t.Method("Move", Overload<Vec3>(&Self::Move), {"d"});
  t.Method("Move", Overload<>(&Self::Move));
  t.Method("StartMove", &Self::StartMove);
  t.Method("StopMove", &Self::StopMove);
  t.Method("Stop", &Self::Stop);
  t.Method("StopSmooth", &Self::StopSmooth);
  // Overload names the exact signature, because the bare address of an overloaded method is
  // ambiguous. Giving a method a second signature means its plain entry here needs the same
  // treatment.
  t.Method("BoostSpeed", Overload<>(&Self::BoostSpeed));
  t.Method("BoostSpeed", Overload<float>(&Self::BoostSpeed), {"boostPercent"});
  t.Method("BoostSpeed", Overload<float, Vec3>(&Self::BoostSpeed), {"boostPercent", "boostDirection"});
  t.Method("BoostSpeedWithDecay", Overload<float, bool>(&Self::BoostSpeedWithDecay), {"boostPercent", "decayToDefault"});
  t.Method("BoostSpeedWithDecay", Overload<float, Vec3, bool>(&Self::BoostSpeedWithDecay),
           {"boostPercent", "boostDirection", "decayToDefault"});
  t.Method("ReduceSpeed", &Self::ReduceSpeed, {"Percent"});
  t.Method("ReduceSpeedSoft", &Self::ReduceSpeedSoft);
  t.Method("SetSpeedMultiplier", &Self::SetSpeedMultiplier, {"Percent"});
  t.Method("SetTargetBoostMultiplier", &Self::SetTargetBoostMultiplier, {"targetMultiplier"});
  t.Method("SetBoostDecayEnabled", &Self::SetBoostDecayEnabled, {"enabled"});
  t.Method("forceSpeed", &Self::forceSpeed, {"newSpeed"});
  t.Method("AddVelocity", &Self::AddVelocity, {"v"});
  t.Method("ApplyCollisionForceDefault", &Self::ApplyCollisionForceDefault);
  t.Method("ApplyCollisionForce", Overload<float>(&Self::ApplyCollisionForce), {"force"});
  t.Method("ApplyCollisionForce", Overload<float, Vec3>(&Self::ApplyCollisionForce), {"force", "bounceDirection"});
  t.Method("DisableRaycastGroundFor", &Self::DisableRaycastGroundFor, {"duration"});
  t.Method("IsMoving", &Self::IsMoving);
  t.Method("HasReachedTargetSpeed", &Self::HasReachedTargetSpeed);

  t.Property("TargetSpeed", &Self::TargetSpeed);
  t.Property("TargetDirection", &Self::TargetDirection);
  t.Property("CurrentSpeed", &Self::CurrentSpeed);
  t.Property("CurrentDirection", &Self::CurrentDirection);
  t.Property("CurrentVelocity", &Self::CurrentVelocity);
  t.Property("SpeedMultiplier", &Self::SpeedMultiplier);
  t.Property("TargetBoostMultiplier", &Self::TargetBoostMultiplier);
  // Worked out from the two multipliers at each read, so there is no stored flag to keep in step.
  t.Property("IsBoostDecaying", &Self::IsBoostDecaying);
  t.Property("IsGrounded", &Self::IsGrounded);
  t.Property("RoadNormal", &Self::RoadNormal);
  t.Property("CurrentSpeedRatio", &Self::CurrentSpeedRatio);
  t.Property("SmoothSpeedRatio", &Self::SmoothSpeedRatio);
  t.Property("IsBoosting", &Self::IsBoosting);
}

// The enumerators are listed again by hand. A new one needs an entry here and a case in
// DirectionFor, which would otherwise answer world forward for it.
SKATE_DEFINE_ENUM_NAMED(ZIVOMoveWithAccelerationRB::DirectionMode, "ZIVOMoveWithAccelerationRB::DirectionMode",
                        Absolute, Relative)
SKATE_REGISTER_TYPE(ZIVOMoveWithAccelerationRB)
