/*
 * Copies the camera's facing to the object in the late update, either whole or split into a
 * heading and a scaled pitch. OnStart caches the camera's transform, on which all later turns
 * depend.
 */
#include "game/behaviours/zivo_look_at_camera.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
// Below this squared length the camera looks (almost) straight up or down and has no heading.
constexpr float kNoHeadingSqr = 0.001f;
}  // namespace

void ZIVOLookAtCamera::OnStart() {
  if (engine::Camera* main = engine::Camera::main()) cam = &main->transform();
}

void ZIVOLookAtCamera::OnLateUpdate() {
  if (!cam || !faceCamera) return;
  engine::Transform& self = transform();
  const Vec3 f = cam->forward();
  if (!horizontalBillboard) {
    self.setRotation(math::LookRotation(f));
    return;
  }
  Vec3 heading(f.x, 0, f.z);
  // Keeps the object's own facing while the camera gives no usable heading.
  if (glm::dot(heading, heading) < kNoHeadingSqr) heading = self.forward();
  float pitch = cam->eulerAngles().x;
  // Makes the angle signed before scaling: 350 becomes -10, so a factor of 0.5 tilts by -5 and not
  // by 175.
  if (pitch > 180) pitch -= 360;
  // The tilt stands on the right, so it turns about the X axis already swung to the heading.
  self.setRotation(math::LookRotation(heading) * math::AngleAxis(tiltFactor * pitch, math::kRight));
}

void ZIVOLookAtCamera::Bind(engine::TypeBuilder<ZIVOLookAtCamera>& t) {
  t.Field("faceCamera", &ZIVOLookAtCamera::faceCamera);
  t.Field("horizontalBillboard", &ZIVOLookAtCamera::horizontalBillboard);
  t.Field("tiltFactor", &ZIVOLookAtCamera::tiltFactor).Range(0, 1);
}

SKATE_REGISTER_TYPE(ZIVOLookAtCamera)
