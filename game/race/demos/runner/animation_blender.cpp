/*
 * BlendToAnimation stores the ragdoll's pose and hands control to the animator, and OnUpdate then
 * moves the object away from that stored pose frame by frame. isBlending links the two: it lets
 * OnUpdate work and turns away a second start until the blend is over.
 */
#include "game/race/demos/runner/animation_blender.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;

void AnimationBlender::BlendToAnimation() {
  if (isBlending || !ragdollManager) return;
  blendTime = 0;
  // Read before the ragdoll is switched off, so the blend starts from the pose it really had.
  ragdollPosition = ragdollManager->transform().position();
  ragdollRotation = ragdollManager->transform().rotation();
  ragdollManager->EnableRagdoll(false);
  if (animator) animator->setEnabled(true);
  isBlending = true;
}

void AnimationBlender::OnUpdate() {
  if (!isBlending) return;
  blendTime += engine::Time::deltaTime();
  // A duration of zero or less ends the blend on its first update and avoids a division by zero.
  const float t = blendDuration > 0 ? blendTime / blendDuration : 1.0f;
  engine::Transform& self = transform();
  // The end pose is read afresh from the transform, so the blend follows whatever has moved the
  // object since the last frame.
  self.SetPositionAndRotation(math::Lerp(ragdollPosition, self.position(), t),
                              math::Slerp(ragdollRotation, self.rotation(), t));
  if (t >= 1) isBlending = false;
}

void AnimationBlender::Bind(engine::TypeBuilder<AnimationBlender>& t) {
  t.Field("animator", &Self::animator).Header("References");
  t.Field("ragdollManager", &Self::ragdollManager);
  t.Field("blendDuration", &Self::blendDuration).Header("Blend Settings").Tooltip("Thời gian blend từ ragdoll về animation");
  t.Field("isBlending", &Self::isBlending).Private();
  t.Field("blendTime", &Self::blendTime).Private();
  t.Field("ragdollPosition", &Self::ragdollPosition).Private();
  t.Field("ragdollRotation", &Self::ragdollRotation).Private();
  t.Method("BlendToAnimation", &Self::BlendToAnimation);
}

SKATE_REGISTER_TYPE(AnimationBlender)

}  // namespace skate
