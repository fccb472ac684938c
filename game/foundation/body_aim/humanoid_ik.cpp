/*
 * Pins a humanoid's hands to scene targets from inside the animator's callback, with one helper
 * turning a target and its offsets into a weighted goal for either hand. No state is carried
 * between passes, so targets, weights and offsets may change at any time and count from the next
 * pass.
 */
#include "game/foundation/body_aim/humanoid_ik.h"

#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

void PlaceHand(engine::Animator& a, engine::AvatarIKGoal goal, const engine::Transform& target, float weight,
               const engine::Vec3& positionOffset, const engine::Vec3& rotationOffset) {
  a.SetIKPositionWeight(goal, weight);
  a.SetIKRotationWeight(goal, weight);
  // The offset follows the target: once the target is turned 90 degrees about the vertical, an
  // offset along its own forward axis moves the hand sideways in the world.
  a.SetIKPosition(goal, target.TransformPoint(positionOffset));
  // Multiplying the offset on the right turns the hand about the target's own axes; the reverse
  // order would turn it about the world's.
  a.SetIKRotation(goal, target.rotation() * engine::math::Euler(rotationOffset));
}

}  // namespace

void HumanoidIK::OnAnimatorIK(int) {
  engine::Animator* a = animator.get();
  if (!a) return;
  // A hand without a target is skipped, so its goals are left untouched rather than set to weight
  // 0.
  if (engine::Transform* t = rightHandTarget.get())
    PlaceHand(*a, engine::AvatarIKGoal::RightHand, *t, rightHandWeight, rightHandPositionOffset, rightHandRotationOffset);
  if (engine::Transform* t = leftHandTarget.get())
    PlaceHand(*a, engine::AvatarIKGoal::LeftHand, *t, leftHandWeight, leftHandPositionOffset, leftHandRotationOffset);
}

void HumanoidIK::Bind(engine::TypeBuilder<HumanoidIK>& t) {
  t.Field("animator", &HumanoidIK::animator);
  t.Field("rightHandTarget", &HumanoidIK::rightHandTarget);
  t.Field("leftHandTarget", &HumanoidIK::leftHandTarget);
  t.Field("rightHandWeight", &HumanoidIK::rightHandWeight).Range(0, 1);
  t.Field("leftHandWeight", &HumanoidIK::leftHandWeight).Range(0, 1);
  t.Field("rightHandPositionOffset", &HumanoidIK::rightHandPositionOffset);
  t.Field("rightHandRotationOffset", &HumanoidIK::rightHandRotationOffset);
  t.Field("leftHandPositionOffset", &HumanoidIK::leftHandPositionOffset);
  t.Field("leftHandRotationOffset", &HumanoidIK::leftHandRotationOffset);
}

SKATE_REGISTER_TYPE(HumanoidIK)

}  // namespace skate
