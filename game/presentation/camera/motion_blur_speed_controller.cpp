/*
 * Scales a post-processing intensity linearly with a body's speed and caps it at both ends. The
 * start hook caches the override that the frame hook then writes, so a volume assigned after the
 * start is not picked up.
 */
#include "game/presentation/camera/motion_blur_speed_controller.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void MotionBlurSpeedController::OnStart() {
  if (!volume || !volume->profile) return;
  engine::MotionBlur* found = volume->profile->TryGet<engine::MotionBlur>();
  if (!found) return;
  motionBlur = found;
  found->active = true;
}

void MotionBlurSpeedController::OnUpdate() {
  engine::MotionBlur* blur = motionBlur.get();
  engine::Rigidbody* body = targetRb.get();
  if (!blur || !body) return;
  // The zero test avoids a division by zero: a maxSpeed of 0 means no blur. With maxSpeed 10 and
  // maxBlur 1, speed 4 gives 0.4 and speed 25 is clamped to 1.
  const float share = maxSpeed == 0 ? 0 : engine::math::Clamp01(engine::math::Magnitude(body->velocity()) / maxSpeed);
  blur->setIntensity(share * maxBlur);
}

void MotionBlurSpeedController::Bind(engine::TypeBuilder<MotionBlurSpeedController>& t) {
  t.Field("targetRb", &Self::targetRb);
  t.Field("volume", &Self::volume);
  t.Field("maxSpeed", &Self::maxSpeed);
  t.Field("maxBlur", &Self::maxBlur);
  t.Field("motionBlur", &Self::motionBlur).Private();
}

SKATE_REGISTER_TYPE(MotionBlurSpeedController)

}  // namespace skate
