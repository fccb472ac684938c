/*
 * Picks a direction on each fixed step, from the target or manualDirection, and rotates the
 * transform toward it. A positive percentFollow selects the share mode and makes speed irrelevant
 * to the turn; otherwise speed sets the turn rate. The public setters switch source and mode
 * values and announce a new look. A routine eases percentFollow over frames, sharing it with the
 * fixed step and the setters.
 */
#include "game/behaviours/zivo_look.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kReachLength = 1e-4f;    // m: a direction this short counts as reached
constexpr float kSettledPercent = 0.001f;  // easing ends this close to its goal
}  // namespace

void ZIVOLook::OnStart() {
  // Both start from the configured share, so the first multiplier change builds on it.
  basePercentFollow_ = percentFollow;
  targetPercentFollow_ = percentFollow;
}

void ZIVOLook::OnFixedStep() {
  Vec3 direction;
  if (useTarget) {
    if (!target) return;
    direction = target->position() - transform().position();
  } else {
    if (math::IsZero(manualDirection)) return;
    direction = manualDirection;
  }
  // Flattening comes before the length test, so a target straight above or below counts as
  // reached.
  if (lockY) direction.y = 0;
  engine::Transform& self = transform();
  if (glm::length(direction) <= kReachLength) {
    onReachTarget(self.eulerAngles());
    return;
  }

  const Vec3 unit = math::Normalized(direction);
  const Quat current = self.rotation();
  const Quat goal = math::LookRotation(unit);
  Quat next;
  if (percentFollow > 0) {
    // The share applies to what remains, so the turn slows toward its goal: with 0.1, 90 degrees
    // become 81, then 72.9.
    next = math::Slerp(current, goal, percentFollow);
  } else {
    const float angle = math::Angle(current, goal);
    // At 90 degrees per second, a step of 0.02 s and 45 degrees to go, the fraction is 1.8 / 45 =
    // 0.04. The cap at 1 prevents overshoot, and the test for 0 avoids the division.
    next = angle == 0 ? goal
                      : math::SlerpUnclamped(current, goal,
                                             std::min(1.0f, speed * engine::Time::fixedDeltaTime() * globalSpeed / angle));
  }
  self.setRotation(next);
  // Reports the configured speed, in share mode too.
  onLookSpeed(speed);
  onLookDirection(unit);
  onLookRotation(self.eulerAngles());
}

// Sets current, base and target together. An easing still under way then finds no gap when it
// resumes, and ends instead of pulling the share back to its old target.
void ZIVOLook::SetAllPercents(float p) {
  percentFollow = p;
  basePercentFollow_ = p;
  targetPercentFollow_ = p;
}

void ZIVOLook::RaiseStartLook() { onStartLook(transform().eulerAngles()); }

// Leaves percentFollow alone, so newSpeed governs the turn only while that is 0 or less.
void ZIVOLook::targetTransformSpeed(engine::Transform* t, float newSpeed) {
  target = t;
  useTarget = true;
  speed = newSpeed;
  RaiseStartLook();
}

void ZIVOLook::targetTransformPercent(engine::Transform* t, float percent) {
  target = t;
  useTarget = true;
  SetAllPercents(percent);
  RaiseStartLook();
}

void ZIVOLook::lookDirectionSpeed(const Vec3& dir, float newSpeed) {
  useTarget = false;
  manualDirection = math::Normalized(dir);
  speed = newSpeed;
  RaiseStartLook();
}

void ZIVOLook::lookDirectionPercent(const Vec3& dir, float percent) {
  useTarget = false;
  manualDirection = math::Normalized(dir);
  SetAllPercents(percent);
  RaiseStartLook();
}

void ZIVOLook::lookDirection(const Vec3& dir) {
  useTarget = false;
  manualDirection = math::Normalized(dir);
  // Flattening after normalizing can leave less than unit length; OnFixedStep normalizes again
  // before use.
  if (lockY) manualDirection.y = 0;
  RaiseStartLook();
}

void ZIVOLook::setSpeed(float newSpeed) {
  speed = newSpeed;
  onSpeedChange(newSpeed);
}

void ZIVOLook::setPercent(float percent) {
  SetAllPercents(math::Clamp01(percent));
  onPercentChange(percent);
}

void ZIVOLook::changePercentByMultiplier(float multiplier) {
  // The sign of the multiplier is dropped and its size capped at 1. With a range of 0.2 to 0.8, a
  // multiplier of -0.5 gives 0.2 + 0.6 * 0.5 = 0.5.
  const float reach = minPercentMultiplier + (maxPercentMultiplier - minPercentMultiplier) * std::min(std::fabs(multiplier), 1.0f);
  // Built on the base, not on the current share, so repeated calls do not accumulate: base 0.3 and
  // bonus 0.4 at reach 0.5 give 0.5 each time.
  targetPercentFollow_ = math::Clamp01(basePercentFollow_ + percentBonus * reach);
  // The old routine must stop first, or two of them would write percentFollow.
  if (transition_) StopRoutine(transition_);
  transition_ = StartRoutine(TransitionPercentFollow());
}

engine::Routine ZIVOLook::TransitionPercentFollow() {
  while (std::fabs(percentFollow - targetPercentFollow_) > kSettledPercent) {
    // Closes part of the remaining gap each frame: 2% at rate 1 and 0.02 s. The clamp keeps a long
    // frame from overshooting.
    percentFollow += (targetPercentFollow_ - percentFollow) * math::Clamp01(engine::Time::deltaTime() * percentTransitionSpeed);
    onPercentChange(percentFollow);
    co_await engine::NextFrame();
  }
  // The loop stops just short of the target, so the last bit is set exactly.
  percentFollow = targetPercentFollow_;
  onPercentChange(targetPercentFollow_);
  // An empty handle is what makes isEasingPercent() false again.
  transition_ = {};
}

void ZIVOLook::Bind(engine::TypeBuilder<ZIVOLook>& t) {
  t.Field("globalSpeed", &ZIVOLook::globalSpeed);
  t.Field("speed", &ZIVOLook::speed);
  t.Field("lockY", &ZIVOLook::lockY);
  t.Field("percentFollow", &ZIVOLook::percentFollow).Range(0, 1);
  t.Field("percentTransitionSpeed", &ZIVOLook::percentTransitionSpeed).Range(0, 5).Header("Percent Follow Transition");
  t.Field("minPercentMultiplier", &ZIVOLook::minPercentMultiplier).Range(0, 1);
  t.Field("maxPercentMultiplier", &ZIVOLook::maxPercentMultiplier).Range(0, 1);
  t.Field("percentBonus", &ZIVOLook::percentBonus).Range(0, 1);
  t.Field("target", &ZIVOLook::target);
  t.Field("manualDirection", &ZIVOLook::manualDirection);
  t.Field("useTarget", &ZIVOLook::useTarget);
  t.Event("onLookSpeed", &ZIVOLook::onLookSpeed);
  t.Event("onLookDirection", &ZIVOLook::onLookDirection);
  t.Event("onLookRotation", &ZIVOLook::onLookRotation);
  t.Event("onStartLook", &ZIVOLook::onStartLook);
  t.Event("onReachTarget", &ZIVOLook::onReachTarget);
  t.Event("onSpeedChange", &ZIVOLook::onSpeedChange);
  t.Event("onPercentChange", &ZIVOLook::onPercentChange);
  t.Method("targetTransformSpeed", &ZIVOLook::targetTransformSpeed, {"t", "newSpeed"});
  t.Method("targetTransformPercent", &ZIVOLook::targetTransformPercent, {"t", "percent"});
  t.Method("lookDirectionSpeed", &ZIVOLook::lookDirectionSpeed, {"dir", "newSpeed"});
  t.Method("lookDirectionPercent", &ZIVOLook::lookDirectionPercent, {"dir", "percent"});
  t.Method("lookDirection", &ZIVOLook::lookDirection, {"dir"});
  t.Method("setSpeed", &ZIVOLook::setSpeed, {"newSpeed"});
  t.Method("setPercent", &ZIVOLook::setPercent, {"percent"});
  t.Method("changePercentByMultiplier", &ZIVOLook::changePercentByMultiplier, {"multiplier"});
}

SKATE_REGISTER_TYPE(ZIVOLook)
