/*
 * Steers toward the target's position plus a stored offset, and either moves or reports arrival on
 * each step. CaptureOffset is the single place that measures the offset, and hasInitialOffset
 * tells the step whether one still has to be taken. The inherited setTarget does not measure
 * again, so an offset already held is kept until ResetOffset or another capture.
 */
#include "game/behaviours/zivo_follow_with_offset.h"

#include "engine/reflect/type_builder.h"

using engine::Vec3;

namespace {
constexpr float kReachDistance = 0.01f;  // m; this variant does not read dist_threadhold
}  // namespace

void ZIVOFollowWithOffset::CaptureOffset() {
  if (!target || !useInitialOffset) return;
  // A follower at x = 3 and a target at x = 1 give 2; when the target moves to 5, the goal is 7.
  initialOffset = transform().position() - target->position();
  hasInitialOffset = true;
}

void ZIVOFollowWithOffset::OnEnable() {
  // Cleared first because the capture does nothing without a target; the step then takes the
  // offset once there is one.
  hasInitialOffset = false;
  CaptureOffset();
}

void ZIVOFollowWithOffset::OnFixedStep() {
  if (!follow || !target) return;
  if (!hasInitialOffset && useInitialOffset) CaptureOffset();

  engine::Transform& self = transform();
  Vec3 position = self.position();
  Vec3 goal = target->position();
  if (useInitialOffset) goal += initialOffset;
  // Comes after the offset is added, so lockY also overrides the offset's height.
  if (lockY) goal.y = position.y;
  const Vec3 gap = goal - position;
  if (glm::length(gap) > kReachDistance) {
    const Vec3 direction = engine::math::Normalized(gap);
    const Vec3 displacement = percentFollow > 0 ? gap * percentFollow : direction * speed * FixedStep();
    position += displacement * globalSpeed;
    self.setPosition(position);
    ReportStep(direction, position);
  } else {
    OnReachTargetInvoke(position);
  }
}

void ZIVOFollowWithOffset::targetTransformSpeed(engine::Transform* t, float newSpeed) {
  target = t;
  speed = newSpeed;
  // Captured before the start hook, so listeners already see the new offset.
  CaptureOffset();
  OnStartInvoke(transform().position());
}

void ZIVOFollowWithOffset::targetTransformPercent(engine::Transform* t, float percent) {
  target = t;
  percentFollow = percent;
  CaptureOffset();
  OnStartInvoke(transform().position());
}

void ZIVOFollowWithOffset::SetFollow(bool enable) {
  follow = enable;
  // Resuming measures from the present positions, so the follower does not return to its earlier
  // spacing.
  if (enable) CaptureOffset();
}

// Switching off clears only the flag; GetCurrentOffset still returns the last offset.
void ZIVOFollowWithOffset::SetUseInitialOffset(bool enable) {
  useInitialOffset = enable;
  if (enable && target)
    CaptureOffset();
  else
    hasInitialOffset = false;
}

void ZIVOFollowWithOffset::ResetOffset() {
  hasInitialOffset = false;
  CaptureOffset();
}

void ZIVOFollowWithOffset::Bind(engine::TypeBuilder<ZIVOFollowWithOffset>& t) {
  t.Field("follow", &ZIVOFollowWithOffset::follow).Header("Advanced Follow Settings");
  t.Field("useInitialOffset", &ZIVOFollowWithOffset::useInitialOffset);
  t.Method("SetFollow", &ZIVOFollowWithOffset::SetFollow, {"enable"});
  t.Method("SetUseInitialOffset", &ZIVOFollowWithOffset::SetUseInitialOffset, {"enable"});
  t.Method("ResetOffset", &ZIVOFollowWithOffset::ResetOffset);
  t.Method("GetCurrentOffset", &ZIVOFollowWithOffset::GetCurrentOffset);
  t.Method("IsUsingOffset", &ZIVOFollowWithOffset::IsUsingOffset);
}

SKATE_REGISTER_TYPE(ZIVOFollowWithOffset)
