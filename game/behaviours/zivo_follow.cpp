/*
 * Each fixed step measures the gap to the goal, advances the ramp, turns the gap or the speed into
 * a displacement, moves the transform and then reports. The setters only store values for the next
 * step to read, and some also announce the change. percentFollow is the share that moves the
 * follower, while targetPercent is the goal written by setPercent and targetTransformPercent; in
 * this class the ramp alone carries one to the other.
 */
#include "game/behaviours/zivo_follow.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec3;

namespace {
// The ramp lands on its goal once it comes this close, so that it ends instead of creeping forever.
constexpr float kRampSnap = 0.1f;
// At or below this share the follower moves at its speed instead.
constexpr float kPercentModeThreshold = 0.01f;
}  // namespace

float ZIVOFollow::FixedStep() { return engine::Time::fixedDeltaTime(); }

// Callers must have checked target first. Under lockY the gap has no vertical part, so distance,
// direction and displacement are all horizontal.
Vec3 ZIVOFollow::GoalPosition() const {
  Vec3 goal = target->position();
  if (lockY) goal.y = transform().position().y;
  return goal;
}

void ZIVOFollow::ReportStep(const Vec3& direction, const Vec3& newPosition) {
  OnFollowSpeedInvoke(speed);
  OnFollowDirectionInvoke(direction);
  OnFollowPositionInvoke(newPosition);
}

void ZIVOFollow::OnFixedStep() {
  if (!target) return;
  engine::Transform& self = transform();
  const Vec3 position = self.position();
  const Vec3 gap = GoalPosition() - position;
  // Measured before the move, so a step that arrives within the reach distance is normally
  // reported as reached on the following step.
  const float d = glm::length(gap);

  // The exact comparison is enough to stop the ramp because the snap below assigns targetPercent
  // itself.
  if (_enableRamp && percentFollow != targetPercent) {
    // With the defaults the share goes from 0 to 0.08, then 0.152, and the 20th step comes within
    // 0.1 of 0.8 and lands on it. A goal already that close is taken in one step.
    float p = percentFollow + (targetPercent - percentFollow) * rampPercent;
    if (std::fabs(targetPercent - p) < kRampSnap) p = targetPercent;
    percentFollow = p;
    OnPercentChangeInvoke(p);
  }

  const Vec3 direction = engine::math::Normalized(gap);
  // The share applies per step and is not scaled by time, so a different fixed step changes the
  // closing rate in this mode but not in speed mode. A speed of 3 with a step of 0.02 s moves 0.06
  // m.
  const Vec3 displacement =
      percentFollow > kPercentModeThreshold ? gap * percentFollow : direction * speed * FixedStep();
  const Vec3 moved = position + displacement * globalSpeed;
  self.setPosition(moved);
  ReportStep(direction, moved);

  // Re-read: a listener may have changed the share during the step.
  if (d <= dist_threadhold || percentFollow == 1.0f) OnReachTargetInvoke(moved);
}

// This does not select speed mode by itself: percentFollow is left alone and still decides. The
// target is stored before the start hook because an override may read it, as the wave variant
// does.
void ZIVOFollow::targetTransformSpeed(engine::Transform* t, float newSpeed) {
  target = t;
  speed = newSpeed;
  OnStartInvoke(transform().position());
}

void ZIVOFollow::targetTransformPercent(engine::Transform* t, float percent) {
  target = t;
  targetPercent = engine::math::Clamp01(percent);
  OnStartInvoke(transform().position());
}

void ZIVOFollow::setSpeed(float newSpeed) {
  speed = newSpeed;
  OnSpeedChangeInvoke(newSpeed);
}

void ZIVOFollow::setPercent(float percent) {
  targetPercent = engine::math::Clamp01(percent);
  // Reports the new goal, whereas the ramp reports the share actually in use through the same
  // callback.
  OnPercentChangeInvoke(targetPercent);
}

void ZIVOFollow::setTarget(engine::Transform* t) { target = t; }

void ZIVOFollow::setTargetGameObject(engine::SceneObject* o) {
  // A null object leaves the present target in place, unlike setTarget, which assigns whatever it
  // is given.
  if (o) target = &o->transform();
}

// An override must call the base version of its hook, or the callback is not raised.
void ZIVOFollow::OnFollowSpeedInvoke(float value) { onFollowSpeed(value); }
void ZIVOFollow::OnFollowDirectionInvoke(const Vec3& direction) { onFollowDirection(direction); }
void ZIVOFollow::OnFollowPositionInvoke(const Vec3& position) { onFollowPosition(position); }
void ZIVOFollow::OnStartInvoke(const Vec3& position) { onStart(position); }
void ZIVOFollow::OnReachTargetInvoke(const Vec3& position) { onReachTarget(position); }
void ZIVOFollow::OnSpeedChangeInvoke(float value) { onSpeedChange(value); }
void ZIVOFollow::OnPercentChangeInvoke(float percent) { onPercentChange(percent); }

void ZIVOFollow::Bind(engine::TypeBuilder<ZIVOFollow>& t) {
  t.Field("globalSpeed", &ZIVOFollow::globalSpeed).Header("Movement Settings");
  t.Field("speed", &ZIVOFollow::speed);
  t.Field("dist_threadhold", &ZIVOFollow::dist_threadhold);
  t.Field("lockY", &ZIVOFollow::lockY);
  t.Field("percentFollow", &ZIVOFollow::percentFollow).Range(0, 1);
  t.Field("_enableRamp", &ZIVOFollow::_enableRamp).Header("Percent Ramp Settings");
  t.Field("rampPercent", &ZIVOFollow::rampPercent).Range(0, 1);
  t.Field("targetPercent", &ZIVOFollow::targetPercent).Range(0, 1);
  t.Field("target", &ZIVOFollow::target).Header("Target");
  t.Event("onFollowSpeed", &ZIVOFollow::onFollowSpeed);
  t.Event("onFollowDirection", &ZIVOFollow::onFollowDirection);
  t.Event("onFollowPosition", &ZIVOFollow::onFollowPosition);
  t.Event("onStart", &ZIVOFollow::onStart);
  t.Event("onReachTarget", &ZIVOFollow::onReachTarget);
  t.Event("onSpeedChange", &ZIVOFollow::onSpeedChange);
  t.Event("onPercentChange", &ZIVOFollow::onPercentChange);
  t.Method("targetTransformSpeed", &ZIVOFollow::targetTransformSpeed, {"t", "newSpeed"});
  t.Method("targetTransformPercent", &ZIVOFollow::targetTransformPercent, {"t", "percent"});
  t.Method("setSpeed", &ZIVOFollow::setSpeed, {"newSpeed"});
  t.Method("setPercent", &ZIVOFollow::setPercent, {"percent"});
  t.Method("setTarget", &ZIVOFollow::setTarget, {"t"});
  t.Method("setTargetGameObject", &ZIVOFollow::setTargetGameObject, {"o"});
}

SKATE_REGISTER_TYPE(ZIVOFollow)
