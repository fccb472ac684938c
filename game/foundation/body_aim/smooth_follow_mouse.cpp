/*
 * Turns the screen pointer into a world position and eases the object toward it: pointer to camera
 * ray, ray to plane hit, hit to a per-axis target, then a partial step. The position recorded at
 * the first frame anchors both the plane and the axes that are not followed, so moving the object
 * later does not move the plane.
 */
#include "game/foundation/body_aim/smooth_follow_mouse.h"

#include "engine/core/plane.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void SmoothFollowMouse::OnStart() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  // targetPos starts here too, so targetPosition() gives the object's own place until the first
  // hit.
  startPosition = targetPos = transform().position();
}

void SmoothFollowMouse::OnUpdate() {
  engine::Camera* camera = mainCamera.get();
  if (!camera) return;
  namespace math = engine::math;
  // Rebuilt each frame, so planeNormal may change while running and need not have unit length.
  const engine::Plane plane(math::Normalized(planeNormal), startPosition);
  const engine::Vec2 pointer = engine::Input::mousePosition();
  const engine::Ray ray = camera->ScreenPointToRay(engine::Vec3(pointer.x, pointer.y, 0));
  float enter = 0;
  // Parallel to the plane, or meeting it behind the camera: nothing to follow this frame.
  if (!plane.Raycast(ray, enter)) return;
  const engine::Vec3 hit = ray.GetPoint(enter);
  // From start (0, 1, 0), a hit at (3, 1, 4) with followZ off gives (3, 1, 0).
  targetPos = engine::Vec3(followX ? hit.x : startPosition.x, followY ? hit.y : startPosition.y,
                           followZ ? hit.z : startPosition.z);
  // At moveSpeed 5, a 0.02 s frame covers 0.1 of the way; a 0.25 s frame would give 1.25, which
  // the clamp cuts to 1 to prevent overshoot.
  const float share = math::Clamp01(moveSpeed * engine::Time::deltaTime());
  transform().setPosition(math::Lerp(transform().position(), targetPos, share));
}

void SmoothFollowMouse::Bind(engine::TypeBuilder<SmoothFollowMouse>& t) {
  t.Field("moveSpeed", &SmoothFollowMouse::moveSpeed);
  t.Field("mainCamera", &SmoothFollowMouse::mainCamera);
  t.Field("followX", &SmoothFollowMouse::followX);
  t.Field("followY", &SmoothFollowMouse::followY);
  t.Field("followZ", &SmoothFollowMouse::followZ);
  t.Field("planeNormal", &SmoothFollowMouse::planeNormal);
  t.Field("showTargetDebug", &SmoothFollowMouse::showTargetDebug);
  t.Field("debugColor", &SmoothFollowMouse::debugColor);
  t.Field("debugSphereSize", &SmoothFollowMouse::debugSphereSize);
  // OnStart overwrites stored values of this field and the next.
  t.Field("startPosition", &SmoothFollowMouse::startPosition);
  t.Field("targetPos", &SmoothFollowMouse::targetPos);
}

SKATE_REGISTER_TYPE(SmoothFollowMouse)

}  // namespace skate
