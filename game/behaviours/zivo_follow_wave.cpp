/*
 * Closes the gap as the base does and adds a sine offset to each moving step. The clock, frequency
 * and side axis are set in OnStartInvoke, so a follow should begin through targetTransformSpeed or
 * targetTransformPercent; setTarget alone leaves them as they were.
 */
#include "game/behaviours/zivo_follow_wave.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"

using engine::Vec3;
namespace math = engine::math;

void ZIVOFollowWave::OnFixedStep() {
  if (!target) return;
  engine::Transform& self = transform();
  Vec3 position = self.position();
  const Vec3 gap = GoalPosition() - position;
  const float d = glm::length(gap);
  // While within reach the wave clock stands still, and the callback is raised again on every
  // step.
  if (d <= dist_threadhold) {
    OnReachTargetInvoke(position);
    return;
  }

  const float dt = FixedStep();
  const Vec3 direction = math::Normalized(gap);
  // Any share above 0 counts here, so 0.005 moves by share although the base would use speed.
  const Vec3 displacement = percentFollow > 0 ? gap * percentFollow : direction * speed * dt;
  position += displacement * globalSpeed;
  waveTime_ += dt;
  // globalSpeed does not scale the wave. At 2 cycles per second and a step of 0.02 s, the first
  // offset is 0.5 * sin(0.25), about 0.12 m.
  position += waveRight_ * waveAmplitude * std::sin(2.0f * math::kPi * currentFrequency_ * waveTime_);
  self.setPosition(position);
  ReportStep(direction, position);
}

void ZIVOFollowWave::OnStartInvoke(const Vec3& position) {
  ZIVOFollow::OnStartInvoke(position);
  engine::Random& random = engine::Random::Shared();
  waveTime_ = 0;
  currentFrequency_ = waveFrequency + random.Range(-waveFrequencyRandom, waveFrequencyRandom);
  if (!target) return;
  const Vec3 toTarget = math::Normalized(target->position() - transform().position());
  const Vec3 side = math::Normalized(math::Cross(toTarget, math::kUp));
  const float turn = random.Range(-maxAngleOffset, maxAngleOffset);
  waveRight_ = math::Rotate(math::AngleAxis(turn, toTarget), side);
}

void ZIVOFollowWave::Bind(engine::TypeBuilder<ZIVOFollowWave>& t) {
  t.Field("waveAmplitude", &ZIVOFollowWave::waveAmplitude).Header("Wave Settings");
  t.Field("waveFrequency", &ZIVOFollowWave::waveFrequency);
  t.Field("waveFrequencyRandom", &ZIVOFollowWave::waveFrequencyRandom);
  t.Field("maxAngleOffset", &ZIVOFollowWave::maxAngleOffset);
}

SKATE_REGISTER_TYPE(ZIVOFollowWave)
