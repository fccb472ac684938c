/*
 * Tracks the enabled cameras of each world and converts points between world, viewport and screen
 * space. OnEnable and OnDisable maintain the list that main and allCameras read. Conversions
 * between world and screen pass through viewport space, and the matrix, rays and frustum draw on
 * the same limited field of view, aspect and plane distances, so they agree with each other.
 * Nothing derived is cached: each call reads the current fields, transform and screen size.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// A point exactly on the camera's plane has no projection; this keeps its coordinates finite.
constexpr float kMinDepth = 1e-6f;

// Lives in the world, so cameras of different worlds do not mix; appending on enable gives the
// enable order.
struct CameraList : WorldExtension {
  std::vector<Ref<Camera>> enabled;
};

// Null when no world is current, which lets main return null and allCameras an empty list.
CameraList* Cameras() {
  World* w = World::CurrentOrNull();
  return w ? &w->extension<CameraList>() : nullptr;
}

}  // namespace

Camera* Camera::main() {
  CameraList* list = Cameras();
  if (!list) return nullptr;
  for (const Ref<Camera>& c : list->enabled)
    if (c && c->sceneObject().CompareTag(kMainCameraTag)) return c.get();
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (CameraList* list = Cameras())
    for (const Ref<Camera>& c : list->enabled)
      if (c) out.push_back(c.get());
  return out;
}

void Camera::OnEnable() { world().extension<CameraList>().enabled.push_back(Ref<Camera>(this)); }

void Camera::OnDisable() {
  auto& list = world().extension<CameraList>().enabled;
  // Also drops entries whose camera is gone, which readers must skip until then.
  std::erase_if(list, [this](const Ref<Camera>& c) { return c.get() == this || !c; });
}

// The limits keep the result finite and above 0, as WorldToViewportPoint divides by it. 60 degrees
// gives tan(30°), about 0.577.
float Camera::tanHalfFov() const {
  float fov = std::clamp(fieldOfView, 0.00001f, 179.0f);
  return std::tan(fov * 0.5f * math::kDeg2Rad);
}
float Camera::nearPlane() const { return std::max(0.01f, nearClipPlane); }
// Measured from the limited near plane, not the raw field: near 0.3 and far 0.1 give 0.31, so the
// depth range does not collapse to zero.
float Camera::farPlane() const { return std::max(farClipPlane, nearPlane() + 0.01f); }
Vec2 Camera::rectSize() const { return {std::max(rect.z, 1e-6f), std::max(rect.w, 1e-6f)}; }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Vec2 r = rectSize();
  // A full rectangle on a 1920 x 1080 screen gives about 1.78; half the width gives about 0.89.
  return (r.x * static_cast<float>(Screen::width())) / (r.y * static_cast<float>(Screen::height()));
}
// Zero or a negative value returns to the computed aspect, like ResetAspect.
void Camera::setAspect(float a) { aspectOverride_ = a > 0 ? a : 0; }
void Camera::ResetAspect() { aspectOverride_ = 0; }

int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rectSize().x * Screen::width()))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rectSize().y * Screen::height()))); }

// Uses unit scale, so scaling the camera's object does not distort the view.
Mat4 Camera::cameraToWorldMatrix() const { return math::TRS(transform().position(), transform().rotation(), math::kOne); }
Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const {
  // Going back through atan yields the limited angle in radians rather than the raw field.
  return glm::perspectiveLH_NO(2.0f * std::atan(tanHalfFov()), aspect(), nearPlane(), farPlane());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 c = math::Rotate(math::Inverse(transform().rotation()), world - transform().position());
  float depth = std::fabs(c.z) < kMinDepth ? (c.z < 0 ? -kMinDepth : kMinDepth) : c.z;
  float t = tanHalfFov();
  // Divides by the adjusted depth but returns the true c.z, so its sign still tells front from
  // behind. With 60 degrees and aspect 1, camera-space (1, 0, 1.732) gives x = 0.5 + 0.5 = 1, the
  // right edge.
  return {0.5f + 0.5f * c.x / (depth * t * aspect()), 0.5f + 0.5f * c.y / (depth * t), c.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  float t = tanHalfFov();
  // Undoes WorldToViewportPoint by scaling with the distance v.z. At v.z = 0 every x and y lands
  // on the camera's position.
  Vec3 c((2.0f * v.x - 1.0f) * t * aspect() * v.z, (2.0f * v.y - 1.0f) * t * v.z, v.z);
  return transform().position() + math::Rotate(transform().rotation(), c);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  Vec2 r = rectSize();
  // With rect (0.5, 0, 0.5, 1) on a 1920-pixel-wide screen, x = 0.5 gives (0.5 + 0.25) * 1920 =
  // 1440. ScreenToViewportPoint reverses this: (0.75 - 0.5) / 0.5 = 0.5.
  return {(rect.x + v.x * r.x) * static_cast<float>(Screen::width()),
          (rect.y + v.y * r.y) * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  Vec2 r = rectSize();
  return {(s.x / static_cast<float>(Screen::width()) - rect.x) / r.x,
          (s.y / static_cast<float>(Screen::height()) - rect.y) / r.y, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vec3& v) const {
  // Ignores v.z. The near distance is at least 0.01, so the subtraction below has a direction to
  // work with.
  Vec3 onNear = ViewportToWorldPoint(Vec3(v.x, v.y, nearPlane()));
  return Ray(onNear, onNear - transform().position());
}
Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Frustum Camera::CalculateFrustum() const {
  // Inward normals in camera space: a side plane holds the view direction at the edge (tanH, 1) and
  // the perpendicular screen axis, so its normal is (1, 0, tanH) up to sign and length.
  float tv = tanHalfFov();
  float th = tv * aspect();
  Quat rot = transform().rotation();
  Vec3 pos = transform().position();
  auto side = [&](const Vec3& cameraNormal) { return Plane(math::Rotate(rot, cameraNormal), pos); };
  Frustum f;
  // With th = 1 the left normal is (1, 0, 1): camera-space point (-2, 0, 1) gives -2 + 1 = -1,
  // which is outside.
  f.planes[Frustum::kLeft] = side({1, 0, th});
  f.planes[Frustum::kRight] = side({-1, 0, th});
  f.planes[Frustum::kBottom] = side({0, 1, tv});
  f.planes[Frustum::kTop] = side({0, -1, tv});
  Vec3 fwd = math::Rotate(rot, math::kForward);
  f.planes[Frustum::kNear] = Plane(fwd, pos + fwd * nearPlane());
  // The far normal points back at the camera, so that inside is again the positive side.
  f.planes[Frustum::kFar] = Plane(-fwd, pos + fwd * farPlane());
  return f;
}

void Camera::Bind(TypeBuilder<Camera>& t) {
  // The same limits as the clamp in tanHalfFov; change both together.
  t.Field("fieldOfView", &Camera::fieldOfView).Range(0.00001f, 179.0f);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("rect", &Camera::rect);
  t.Field("useOcclusionCulling", &Camera::useOcclusionCulling);
  t.Property("aspect", &Camera::aspect, &Camera::setAspect);
  t.Method("ResetAspect", &Camera::ResetAspect);
  t.Method("WorldToViewportPoint", &Camera::WorldToViewportPoint, {"position"});
  t.Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint, {"position"});
  t.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint, {"position"});
  t.Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, {"position"});
  t.Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint, {"position"});
  t.Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint, {"position"});
}

SKATE_REGISTER_TYPE(Camera)

}  // namespace engine
