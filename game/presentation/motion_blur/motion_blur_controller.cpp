/*
 * Turns the movement of a tracked transform into the numbers a blur shader reads. At start it
 * settles which transform to follow and takes its position as the reference point. Each update
 * then divides the distance covered since the last frame by the frame's time, derives strength and
 * screen direction from that velocity, and writes both to the material. The stored last position
 * links one frame to the next, so each path that measures must also renew it.
 */
#include "game/presentation/motion_blur/motion_blur_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;

void MotionBlurController::OnStart() {
  // May find no camera; OnUpdate then takes the axes of this object's own transform instead.
  cam = GetComponent<engine::Camera>();
  // Without a material there is nothing to write to, so the component switches itself off before a
  // tracking target is chosen.
  if (!motionBlurMaterial) {
    engine::Log::Error("Motion Blur Material chưa được gán! Tạo Material từ shader và kéo vào field.", this);
    setEnabled(false);
    return;
  }
  engine::Transform* parent = transform().parent();
  if (movementTarget) {
    trackingTransform = movementTarget;
    engine::Log::Info("<color=green>Tracking: " + movementTarget->name() + "</color>", this);
  } else if (autoUseParent && parent) {
    trackingTransform = parent;
    engine::Log::Info("<color=yellow>Auto tracking parent: " + parent->name() + "</color>", this);
  } else {
    trackingTransform = &transform();
    engine::Log::Warning("Chưa chọn movement target!", this);
  }
  // Starting from the current position keeps the first update from measuring a jump from the
  // origin.
  lastPosition = trackingTransform->position();
}

float MotionBlurController::StrengthFor(float speed) const {
  // The fixed 0.01 floor keeps a target at rest unblurred even when minSpeed is set to 0 or below.
  if (speed < 0.01f || speed <= minSpeed) return 0;
  // With the defaults, a speed of 10.25 gives t = 9.75 / 19.5 = 0.5, and the ease-out makes it
  // 0.65 * (1 - 0.25) = 0.4875, already three quarters of the full strength.
  const float t = math::Clamp01((speed - minSpeed) / (maxSpeed - minSpeed));
  return blurIntensity * (1 - (1 - t) * (1 - t));
}

Vec2 MotionBlurController::ScreenDirection(const Vec3& cameraSpaceVelocity) {
  const Vec2 d(cameraSpaceVelocity.x, cameraSpaceVelocity.y);
  const float length = glm::length(d);
  // Shortens long vectors and keeps short ones: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays
  // as it is. A length near zero skips the division.
  return length > 0.001f ? d / length * std::min(length, 1.0f) : d;
}

void MotionBlurController::OnUpdate() {
  engine::Transform* tracked = trackingTransform.get();
  engine::Material* material = motionBlurMaterial.get();
  if (!tracked || !material) return;
  const Vec3 now = tracked->position();
  const float dt = engine::Time::deltaTime();
  // Dividing by a zero frame time would give no usable velocity. The position is still renewed, so
  // a move made while time stands still does not count as speed afterwards.
  if (dt <= 0) {
    lastPosition = now;
    return;
  }
  velocity = (now - lastPosition) / dt;
  lastPosition = now;
  const float speed = math::Magnitude(velocity);
  const float strength = StrengthFor(speed);
  const engine::Transform& axes = cam ? cam->transform() : transform();
  // Only the sideways and vertical parts survive here, while strength comes from the full speed:
  // riding straight along the view axis gives a strong blur value with a direction close to zero.
  const Vec2 direction = ScreenDirection(axes.InverseTransformDirection(velocity));
  // The line is written every frame while moving: it is not even formatted while the log is off.
  if (speed > 0.1f && engine::Log::Enabled())
    engine::Log::Info(fmt::format("<color=yellow>Speed: {:.2f} | Intensity: {:.2f} | Dir: {}</color>", speed, strength,
                                  math::ToString(direction)),
                      this);
  material->SetFloat(kBlurIntensity, strength);
  material->SetInt(kBlurSamples, blurSamples);
  // The default 8 becomes 0.08, which is then the greatest length of the vector sent, as the
  // direction is no longer than 1.
  const float scale = velocityScale * 0.01f;
  material->SetVector(kVelocityVector, engine::Vec4(direction.x * scale, direction.y * scale, 0, 0));
  material->SetFloat(kCenterSharpness, centerSharpness);
  material->SetFloat(kEdgeSoftness, edgeSoftness);
}

void MotionBlurController::Bind(engine::TypeBuilder<MotionBlurController>& t) {
  t.Field("blurIntensity", &Self::blurIntensity).Header("Motion Blur Settings").Range(0, 1);
  t.Field("blurSamples", &Self::blurSamples).Range(1, 16);
  t.Field("velocityScale", &Self::velocityScale).Range(0, 20);
  t.Field("centerSharpness", &Self::centerSharpness).Header("Center Clear Zone").Range(0, 0.5f);
  t.Field("edgeSoftness", &Self::edgeSoftness).Range(0.1f, 1);
  t.Field("minSpeed", &Self::minSpeed).Header("Speed Threshold");
  t.Field("maxSpeed", &Self::maxSpeed);
  t.Field("movementTarget", &Self::movementTarget).Header("Movement Tracking");
  t.Field("autoUseParent", &Self::autoUseParent);
  t.Field("motionBlurMaterial", &Self::motionBlurMaterial).Header("Material Reference");
  t.Field("cam", &Self::cam).Private();
  t.Field("lastPosition", &Self::lastPosition).Private();
  t.Field("velocity", &Self::velocity).Private();
  t.Field("trackingTransform", &Self::trackingTransform).Private();
}

SKATE_REGISTER_TYPE(MotionBlurController)

}  // namespace skate
