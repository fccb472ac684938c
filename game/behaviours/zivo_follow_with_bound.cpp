/*
 * Adds up to two pulls per step, a constant one and one that applies outside the box, and limits
 * their sum when the target has not moved. The target position remembered from the previous step
 * decides whether that limit applies.
 */
#include "game/behaviours/zivo_follow_with_bound.h"

#include <cmath>

#include "engine/reflect/type_builder.h"

using engine::Vec3;
namespace math = engine::math;

namespace {
// m: closer than this the follower neither moves by rule nor reports.
constexpr float kMinGap = 1e-4f;
}  // namespace

void ZIVOFollowWithBound::OnStart() { mainCamera = engine::Camera::main(); }

void ZIVOFollowWithBound::SetSideLateralPercentFollow(float value) { sideLateralPercentFollow = math::Clamp01(value); }

void ZIVOFollowWithBound::OnFixedStep() {
  if (!target || !mainCamera) return;
  engine::Transform& self = transform();
  const Vec3 position = self.position();
  const Vec3 targetPosition = target->position();
  // Compared before the stored position is overwritten. On the first step there is nothing to
  // compare with, so the target counts as moving.
  const bool targetStill = hasLastTargetPosition_ && targetPosition == lastTargetPosition_;
  lastTargetPosition_ = targetPosition;
  hasLastTargetPosition_ = true;

  const Vec3 gap = targetPosition - position;
  const float d = glm::length(gap);
  const Vec3 direction = math::Normalized(gap);
  const float dt = FixedStep();
  Vec3 displacement = (percentFollow > 0 ? direction * percentFollow : direction * speed * dt) * globalSpeed;

  // The gap is compared with half the extents: for a size of 1, an x gap of 0.6 is outside.
  // Distance along Z never counts.
  const bool outside = std::fabs(gap.x) > boundSize.x / 2 || std::fabs(gap.y) > boundSize.y / 2;
  if (outside && d > kMinGap) {
    Vec3 e = gap;
    if (lockY) e.y = 0;
    // A gap of 2 m along X at a share of 0.05 adds 0.1 m before globalSpeed.
    displacement += (sideLateralPercentFollow > 0 ? e * sideLateralPercentFollow : math::Normalized(e) * speed * dt) *
                    globalSpeed;
  }
  // With 0.05 m left and a step of 0.2 m, the move is cut to 0.05 m.
  if (targetStill) displacement = math::ClampMagnitude(displacement, d);

  const Vec3 moved = position + displacement;
  self.setPosition(moved);
  if (d > kMinGap) ReportStep(direction, moved);
}

void ZIVOFollowWithBound::Bind(engine::TypeBuilder<ZIVOFollowWithBound>& t) {
  t.Field("boundSize", &ZIVOFollowWithBound::boundSize);
  t.Field("sideLateralPercentFollow", &ZIVOFollowWithBound::sideLateralPercentFollow).Range(0, 1);
  t.Field("showBoundDebug", &ZIVOFollowWithBound::showBoundDebug);
  t.Method("SetBoundSize", &ZIVOFollowWithBound::SetBoundSize, {"newSize"});
  t.Method("SetSideLateralPercentFollow", &ZIVOFollowWithBound::SetSideLateralPercentFollow, {"value"});
}

SKATE_REGISTER_TYPE(ZIVOFollowWithBound)
