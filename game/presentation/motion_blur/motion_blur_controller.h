#pragma once
// Speed-dependent full-screen blur, on the camera's object: it measures how fast a tracked object
// moves, turns the speed into a blur strength (an ease-out between minSpeed and maxSpeed) and a
// screen-space direction (the velocity in the camera's own axes, at most of length 1), and writes
// them with its fixed settings into the blur material every frame. The render pipeline's motion-blur
// feature draws through that material: the blur shows only when both use the same material asset.
//
// A frame without game time (time scale 0) measures no speed: the values last written stay.
// Logs a line every frame while the tracked object moves faster than 0.1 units per second.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace skate {

class MotionBlurController : public engine::Behaviour {
  SKATE_TYPE(MotionBlurController, engine::Behaviour)

 public:
  static constexpr const char* kBlurIntensity = "_BlurIntensity";
  static constexpr const char* kBlurSamples = "_BlurSamples";
  static constexpr const char* kVelocityVector = "_VelocityVector";
  static constexpr const char* kCenterSharpness = "_CenterSharpness";
  static constexpr const char* kEdgeSoftness = "_EdgeSoftness";

  // Motion Blur Settings
  float blurIntensity = 0.65f;   // 0..1: strength at full speed
  int blurSamples = 12;          // 1..16 samples per pixel
  float velocityScale = 8;       // 0..20: length of the blur direction vector
  // Center Clear Zone
  float centerSharpness = 0.15f;  // 0..0.5: the sharp zone in the middle
  float edgeSoftness = 0.35f;     // 0.1..1
  // Speed Threshold
  float minSpeed = 0.5f;  // units per second: no blur at or below
  float maxSpeed = 20;    // units per second: full blur from here on
  // Movement Tracking
  engine::Ref<engine::Transform> movementTarget;
  bool autoUseParent = false;  // without a target, track the camera object's parent
  // Material Reference
  engine::Ref<engine::Material> motionBlurMaterial;

  // Blur strength for a speed, and the screen direction for a camera-space velocity.
  float StrengthFor(float speed) const;
  static engine::Vec2 ScreenDirection(const engine::Vec3& cameraSpaceVelocity);

  const engine::Vec3& Velocity() const { return velocity; }
  engine::Transform* TrackingTransform() const { return trackingTransform.get(); }

  static void Bind(engine::TypeBuilder<MotionBlurController>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Camera> cam;
  engine::Vec3 lastPosition{0.0f};
  engine::Vec3 velocity{0.0f};  // world space, units per second
  engine::Ref<engine::Transform> trackingTransform;
};

}  // namespace skate
