/*
 * Aims the hips bone found at the first frame by building a look rotation, swapping locked angles
 * back to the present ones, and blending toward the result. It runs in the late update so that it
 * writes over the animated pose instead of being overwritten by it.
 */
#include "game/foundation/body_aim/ik_lower_body.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {
constexpr float kMinAimSqr = 0.0001f;  // m^2: a target closer than 1 cm gives no direction
}

void IKLowerBody::OnStart() {
  if (!animator) animator = GetComponent<engine::Animator>();
  // Assigned unconditionally, so a hipsBone stored in the scene is replaced, or cleared when there
  // is no animator.
  hipsBone = animator ? animator->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
  if (!hipsBone) engine::Log::Warning("IKLowerBody: Hips bone not found on Animator!", this);
}

void IKLowerBody::OnLateUpdate() {
  engine::Transform* hips = hipsBone.get();
  engine::Transform* target = lowerBodyTarget.get();
  if (!hips || !target || weight <= 0) return;
  const engine::Vec3 toTarget = target->position() - hips->position();
  if (engine::math::SqrMagnitude(toTarget) < kMinAimSqr) return;

  namespace math = engine::math;
  const engine::Quat current = hips->rotation();
  const engine::Quat desired = math::LookRotation(toTarget, math::kUp) * math::Euler(rotationOffset);
  const engine::Vec3 now = math::EulerAngles(current);
  const engine::Vec3 aimed = math::EulerAngles(desired);
  // Locks pick angle by angle: current (10, 20, 0) and aimed (30, 80, 0) with lockX give (10, 80,
  // 0).
  const engine::Vec3 angles(lockX ? now.x : aimed.x, lockY ? now.y : aimed.y, lockZ ? now.z : aimed.z);
  // The blend starts from this frame's rotation. Where no animation rewrites the hips, a weight of
  // 0.5 therefore halves the remaining turn again each frame instead of holding halfway.
  hips->setRotation(math::Slerp(current, math::Euler(angles), weight));
}

void IKLowerBody::Bind(engine::TypeBuilder<IKLowerBody>& t) {
  t.Field("animator", &IKLowerBody::animator);
  t.Field("lowerBodyTarget", &IKLowerBody::lowerBodyTarget);
  t.Field("weight", &IKLowerBody::weight).Range(0, 1);
  t.Field("rotationOffset", &IKLowerBody::rotationOffset);
  t.Field("lockX", &IKLowerBody::lockX);
  t.Field("lockY", &IKLowerBody::lockY);
  t.Field("lockZ", &IKLowerBody::lockZ);
  t.Field("hipsBone", &IKLowerBody::hipsBone);
}

SKATE_REGISTER_TYPE(IKLowerBody)

}  // namespace skate
