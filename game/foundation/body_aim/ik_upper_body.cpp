/*
 * Feeds the animator's look-at goal from a target transform on each inverse-kinematics pass. The
 * animator reference is settled at the first frame, and the pass then derives a point and a
 * direction from the target and hands over the weights together with the final position.
 */
#include "game/foundation/body_aim/ik_upper_body.h"

#include "engine/reflect/type_builder.h"

namespace skate {
namespace {
constexpr float kAimLead = 0.01f;  // m beyond the aim point along the aim direction
}

void IKUpperBody::OnStart() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void IKUpperBody::OnAnimatorIK(int) {
  engine::Animator* a = animator.get();
  engine::Transform* target = lookTarget.get();
  // Leaving here sets neither weight nor position, so the goal is not actively cleared.
  if (!a || !target || weight <= 0) return;
  const engine::Vec3 aimPoint = target->TransformPoint(positionOffset);
  const engine::Quat aim = target->rotation() * engine::math::Euler(rotationOffset);
  const engine::Vec3 aimDirection = engine::math::Rotate(aim, engine::math::kForward);
  a->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
  // An aim point of (0, 1.5, 2) with forward (0, 0, 1) becomes (0, 1.5, 2.01). With so short a
  // lead, rotationOffset shifts the point by 2 cm at most; positionOffset does the larger moves.
  a->SetLookAtPosition(aimPoint + kAimLead * aimDirection);
}

void IKUpperBody::Bind(engine::TypeBuilder<IKUpperBody>& t) {
  t.Field("animator", &IKUpperBody::animator);
  t.Field("lookTarget", &IKUpperBody::lookTarget);
  t.Field("bodyWeight", &IKUpperBody::bodyWeight).Range(0, 1);
  t.Field("headWeight", &IKUpperBody::headWeight).Range(0, 1);
  t.Field("eyesWeight", &IKUpperBody::eyesWeight).Range(0, 1);
  t.Field("clampWeight", &IKUpperBody::clampWeight).Range(0, 1);
  t.Field("weight", &IKUpperBody::weight).Range(0, 1);
  t.Field("positionOffset", &IKUpperBody::positionOffset);
  t.Field("rotationOffset", &IKUpperBody::rotationOffset);
}

SKATE_REGISTER_TYPE(IKUpperBody)

}  // namespace skate
