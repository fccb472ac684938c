/*
 * Rotates a rigid body toward a target or a manual direction on each fixed step. The step
 * optionally eases a dynamic share, picks the direction, builds a goal rotation under one of the
 * constraints, moves part of the way there and may reject the result as a flip. The reference
 * vectors define what upright means for the goal. lastValidRotation, the last accepted rotation,
 * links one step to the next and is the measure for flips.
 */
#include "game/behaviours/zivo_look_rb.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/kit_bodies.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
// Compared with the full direction, before any flattening.
constexpr float kReachLength = 0.01f;        // m: a direction this short counts as reached
// A squared length, so about 0.032 in the units of the direction.
constexpr float kFlatSqr = 0.001f;           // below this the direction has no part in the plane
constexpr float kPercentReport = 0.001f;     // dynamic share reported while this far from percentFollow

Vec3 Euler(const Quat& q) { return math::EulerAngles(q); }
}  // namespace

void ZIVOLookRB::OnCreate() {
  rb = &kit::RequireBody(sceneObject());
  // Replaces whatever constraints the body had. With its rotation frozen, collisions do not turn
  // it, and the turning is left to MoveRotation.
  rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  // Gives the flip test a real starting rotation to compare with on the first step.
  lastValidRotation = rb->rotation();
  currentDynamicPercent_ = targetDynamicPercent_ = percentFollow;
}

// Derives the goal share from percentFollow and eases the current share toward it. With
// percentFollow 0.2, multiplier 1.5 and bonus 0.1 the goal is 0.4, if the minimum and maximum
// admit it.
void ZIVOLookRB::UpdateDynamicPercent(float dt) {
  float goal = percentFollow * percentMultiplier + bonusPercent;
  if (goal < minPercent)
    goal = minPercent;
  else if (goal > maxPercent)
    goal = maxPercent;
  targetDynamicPercent_ = goal;
  // With percentChangeSpeed 5 and a step of 0.02 s, a tenth of the gap closes per step.
  currentDynamicPercent_ += (targetDynamicPercent_ - currentDynamicPercent_) * math::Clamp01(percentChangeSpeed * dt);
  // The comparison is with percentFollow, not with the goal, so the event goes on each step even
  // after easing has settled on a different share.
  if (std::fabs(currentDynamicPercent_ - percentFollow) > kPercentReport) onPercentChange(currentDynamicPercent_);
}

// Builds an upright rotation facing the part of the direction that lies in the plane perpendicular
// to referenceUp_. Returns false and leaves goal untouched when no such frame exists.
bool ZIVOLookRB::HorizontalGoal(const Vec3& direction, Quat& goal) const {
  const Vec3 flat = direction - referenceUp_ * glm::dot(direction, referenceUp_);
  // A direction almost parallel to the up vector has no heading, so the reference forward supplies
  // one.
  const Vec3 forward = glm::dot(flat, flat) < kFlatSqr ? referenceForward_ : math::Normalized(flat);
  // The operand order fixes the handedness: up (0, 1, 0) and forward (0, 0, 1) give right (1, 0,
  // 0). Swapping them would mirror the axes, and the matrix would no longer be a rotation.
  const Vec3 right = math::Normalized(math::Cross(referenceUp_, forward));
  const Vec3 up = math::Normalized(math::Cross(forward, right));
  // Happens for instance when the fallback forward is itself parallel to the up vector.
  if (math::IsZero(right) || math::IsZero(up) || math::IsZero(forward)) return false;
  // The matrix takes its columns in the order X, Y, Z, so right, up and forward become the body's
  // own axes.
  goal = glm::normalize(glm::quat_cast(engine::Mat3(right, up, forward)));
  return true;
}

void ZIVOLookRB::OnFixedStep() {
  if (!rb) return;
  const float dt = engine::Time::fixedDeltaTime();
  // Runs before the early returns, so the share keeps easing while there is nothing to look at.
  if (useDynamicPercent) UpdateDynamicPercent(dt);

  Vec3 direction;
  if (useTarget) {
    if (!target) return;
    direction = target->position() - rb->position();
  } else {
    if (math::IsZero(manualDirection)) return;
    direction = manualDirection;
  }
  const Quat current = rb->rotation();
  if (glm::length(direction) <= kReachLength) {
    onReachTarget(Euler(current));
    return;
  }

  Quat goal;
  // Takes precedence over lockY, which is consulted only when this is off.
  if (constrainToHorizontalPlane) {
    if (!HorizontalGoal(direction, goal)) return;  // no frame to stand upright on
    engine::Log::Info("Target Forward dot with RefUp: " +
                          math::FormatFloat(glm::dot(math::Rotate(goal, math::kForward), referenceUp_)) +
                          " (should be ~0)",
                      this);
  } else if (lockY) {
    // Flattens along the world's Y axis, whereas the branch above flattens along referenceUp_.
    direction.y = 0;
    goal = math::LookRotation(math::Normalized(direction), referenceUp_);
  } else {
    goal = math::LookRotation(math::Normalized(direction), referenceUp_);
  }

  const float share = useDynamicPercent ? currentDynamicPercent_ : percentFollow;
  Quat next;
  if (share > 0) {
    // globalSpeed scales the share as well here, unlike in ZIVOLook; the clamp stops a large
    // product from passing the goal.
    next = math::Slerp(current, goal, math::Clamp01(share * globalSpeed));
  } else {
    const float angle = math::Angle(current, goal);
    // At 90 degrees per second, 0.02 s and 30 degrees to go, the fraction is 1.8 / 30 = 0.06.
    next = angle == 0 ? goal : math::SlerpUnclamped(current, goal, std::min(1.0f, speed * dt * globalSpeed / angle));
  }

  // Compares this step's result with the last accepted rotation, not with the goal, so a distant
  // goal is fine while the single step stays within the threshold. A rejected step neither moves
  // the body nor raises the look events.
  if (preventFlip && math::Angle(next, lastValidRotation) > flipThreshold) return;

  rb->MoveRotation(next);
  lastValidRotation = next;
  onLookSpeed(speed);
  // The flattening of lockY shows in this value; that of the horizontal plane does not, as it is
  // done inside HorizontalGoal.
  onLookDirection(math::Normalized(direction));
  onLookRotation(Euler(next));
}

// Without a body the transform's rotation is reported instead.
void ZIVOLookRB::RaiseStartLook() { onStartLook(Euler(rb ? rb->rotation() : transform().rotation())); }

void ZIVOLookRB::TargetTransformSpeed(engine::Transform* t, float newSpeed) {
  target = t;
  useTarget = true;
  speed = newSpeed;
  RaiseStartLook();
}

// Changes percentFollow only, so with useDynamicPercent the effective share eases to the new value
// instead of jumping.
void ZIVOLookRB::TargetTransformPercent(engine::Transform* t, float percent) {
  target = t;
  useTarget = true;
  percentFollow = percent;
  RaiseStartLook();
}

void ZIVOLookRB::LookDirectionSpeed(const Vec3& dir, float newSpeed) {
  useTarget = false;
  manualDirection = math::Normalized(dir);
  speed = newSpeed;
  RaiseStartLook();
}

void ZIVOLookRB::LookDirectionPercent(const Vec3& dir, float percent) {
  useTarget = false;
  manualDirection = math::Normalized(dir);
  percentFollow = percent;
  RaiseStartLook();
}

void ZIVOLookRB::LookDirection(const Vec3& dir) {
  // Ignored while the component is disabled, a check the other look methods do not make.
  if (!enabled()) return;
  useTarget = false;
  manualDirection = math::Normalized(dir);
  RaiseStartLook();
}

void ZIVOLookRB::SetSpeed(float newSpeed) {
  speed = newSpeed;
  onSpeedChange(newSpeed);
}

void ZIVOLookRB::SetPercent(float percent) {
  percentFollow = percent;
  onPercentChange(percent);
}

void ZIVOLookRB::SetPercentMultiplier(float multiplier) { percentMultiplier = math::Clamp(multiplier, 0.0f, 2.0f); }

// Guards the setters that take an up vector: on false the caller must leave the frame as it is.
// The operation name just identifies the caller in the warning.
bool ZIVOLookRB::AcceptUp(const Vec3& up, const char* operation) const {
  if (!math::IsZero(math::Normalized(up))) return true;
  engine::Log::Warning(std::string("[ZIVOLookRB] ") + operation +
                           " was given a zero up vector; the reference frame is left as it was.",
                       this);
  return false;
}

// Forward and right stay as they were and need not be perpendicular to the new up, which
// HorizontalGoal copes with by deriving its own axes.
void ZIVOLookRB::SetReferenceUp(const Vec3& up) {
  if (AcceptUp(up, "SetReferenceUp")) referenceUp_ = math::Normalized(up);
}

void ZIVOLookRB::SetReferenceRight(const Vec3& right) { referenceRight_ = math::Normalized(right); }

void ZIVOLookRB::SetReferenceVectors(const Vec3& forward, const Vec3& up) {
  if (!AcceptUp(up, "SetReferenceVectors")) return;
  referenceForward_ = math::Normalized(forward);
  referenceUp_ = math::Normalized(up);
  // Same operand order as in HorizontalGoal, so both agree on which side is right.
  referenceRight_ = math::Normalized(math::Cross(referenceUp_, referenceForward_));
}

// Takes all three axes from one rotation, so they stay mutually perpendicular without a check.
void ZIVOLookRB::SetReferenceFromRotation(const Quat& rotation) {
  referenceForward_ = math::Rotate(rotation, math::kForward);
  referenceUp_ = math::Rotate(rotation, math::kUp);
  referenceRight_ = math::Rotate(rotation, math::kRight);
}

void ZIVOLookRB::ResetReferenceVectors() {
  referenceForward_ = math::kForward;
  referenceUp_ = math::kUp;
  referenceRight_ = math::kRight;
}

// Makes the body's present rotation the new measure for flips. Useful after the body was turned by
// other means, since the old measure could reject the following steps.
void ZIVOLookRB::ResetRotation() {
  if (rb) lastValidRotation = rb->rotation();
}

void ZIVOLookRB::Bind(engine::TypeBuilder<ZIVOLookRB>& t) {
  t.Field("globalSpeed", &ZIVOLookRB::globalSpeed);
  t.Field("speed", &ZIVOLookRB::speed);
  t.Field("constrainToHorizontalPlane", &ZIVOLookRB::constrainToHorizontalPlane).Header("Rotation Constraints");
  t.Field("lockY", &ZIVOLookRB::lockY);
  t.Field("percentFollow", &ZIVOLookRB::percentFollow).Range(0, 1);
  t.Field("useDynamicPercent", &ZIVOLookRB::useDynamicPercent).Header("Dynamic Percent Follow");
  t.Field("percentMultiplier", &ZIVOLookRB::percentMultiplier).Range(0, 2);
  t.Field("minPercent", &ZIVOLookRB::minPercent).Range(0, 1);
  t.Field("maxPercent", &ZIVOLookRB::maxPercent).Range(0, 1);
  t.Field("bonusPercent", &ZIVOLookRB::bonusPercent).Range(0, 1);
  t.Field("percentChangeSpeed", &ZIVOLookRB::percentChangeSpeed).Range(0.1f, 10);
  t.Field("preventFlip", &ZIVOLookRB::preventFlip).Header("Flip Prevention");
  t.Field("flipThreshold", &ZIVOLookRB::flipThreshold);
  t.Event("onLookSpeed", &ZIVOLookRB::onLookSpeed);
  t.Event("onLookDirection", &ZIVOLookRB::onLookDirection);
  t.Event("onLookRotation", &ZIVOLookRB::onLookRotation);
  t.Event("onStartLook", &ZIVOLookRB::onStartLook);
  t.Event("onReachTarget", &ZIVOLookRB::onReachTarget);
  t.Event("onSpeedChange", &ZIVOLookRB::onSpeedChange);
  t.Event("onPercentChange", &ZIVOLookRB::onPercentChange);
  t.Method("TargetTransformSpeed", &ZIVOLookRB::TargetTransformSpeed, {"t", "newSpeed"});
  t.Method("TargetTransformPercent", &ZIVOLookRB::TargetTransformPercent, {"t", "percent"});
  t.Method("LookDirectionSpeed", &ZIVOLookRB::LookDirectionSpeed, {"dir", "newSpeed"});
  t.Method("LookDirectionPercent", &ZIVOLookRB::LookDirectionPercent, {"dir", "percent"});
  t.Method("LookDirection", &ZIVOLookRB::LookDirection, {"dir"});
  t.Method("SetSpeed", &ZIVOLookRB::SetSpeed, {"newSpeed"});
  t.Method("SetPercent", &ZIVOLookRB::SetPercent, {"percent"});
  t.Method("SetPercentMultiplier", &ZIVOLookRB::SetPercentMultiplier, {"multiplier"});
  t.Method("onConstrainToHorizontalPlane", &ZIVOLookRB::onConstrainToHorizontalPlane);
  t.Method("offConstrainToHorizontalPlane", &ZIVOLookRB::offConstrainToHorizontalPlane);
  t.Method("SetReferenceUp", &ZIVOLookRB::SetReferenceUp, {"up"});
  t.Method("SetReferenceRight", &ZIVOLookRB::SetReferenceRight, {"right"});
  t.Method("SetReferenceVectors", &ZIVOLookRB::SetReferenceVectors, {"forward", "up"});
  t.Method("SetReferenceFromRotation", &ZIVOLookRB::SetReferenceFromRotation, {"rotation"});
  t.Method("ResetReferenceVectors", &ZIVOLookRB::ResetReferenceVectors);
  t.Method("ResetRotation", &ZIVOLookRB::ResetRotation);
}

SKATE_REGISTER_TYPE(ZIVOLookRB)
