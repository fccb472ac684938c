#pragma once
// A perspective camera. It looks along its object's +z with +y up (the engine's left-handed frame).
//
// Coordinates: a viewport point has x and y from 0 to 1 across the camera's own rectangle (0, 0 at
// the bottom left) and z the distance in front of the camera along its view axis, in metres. A screen
// point has x and y in pixels from the bottom left of the screen and the same z. Points behind the
// camera give a negative z (and mirrored x, y), which callers test for.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/render/frustum.h"

namespace engine {

class Camera : public Behaviour {
  SKATE_TYPE(Camera, Behaviour)

 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;    // vertical, degrees; used within [0.00001, 179]
  float nearClipPlane = 0.3f;   // metres; kept at 0.01 or more
  float farClipPlane = 1000.0f; // metres; kept beyond the near plane
  Vec4 rect{0, 0, 1, 1};        // viewport on the screen: x, y, width, height as fractions
  bool useOcclusionCulling = true;

  // The first enabled camera whose object is tagged "MainCamera", in the order they were enabled.
  static Camera* main();
  // Every enabled camera of the running world, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  // Width over height of the camera's pixels, unless set.
  float aspect() const;
  void setAspect(float a);
  void ResetAspect();
  int pixelWidth() const;
  int pixelHeight() const;

  // Camera space: the camera at the origin looking along +z, +y up, +x right.
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  // Left-handed perspective to clip space with depth from -1 (near) to 1 (far).
  Mat4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;

  Frustum CalculateFrustum() const;
  bool IsVisible(const Bounds& worldBounds) const { return CalculateFrustum().Intersects(worldBounds); }

  static void Bind(TypeBuilder<Camera>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float tanHalfFov() const;
  float nearPlane() const;
  float farPlane() const;
  Vec2 rectSize() const;  // width and height fractions, never 0

  float aspectOverride_ = 0;  // 0: from the pixel size
};

}  // namespace engine
