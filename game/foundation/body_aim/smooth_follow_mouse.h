#pragma once
// Moves its object smoothly toward the point where the pointer's ray from the camera meets a plane
// through its starting position. Axes that are not followed keep their starting value; each frame the
// object covers moveSpeed x the frame time of the remaining way (all of it at 1 or more).

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/camera.h"

namespace skate {

class SmoothFollowMouse : public engine::Behaviour {
  SKATE_TYPE(SmoothFollowMouse, engine::Behaviour)

 public:
  float moveSpeed = 5.0f;  // share of the remaining way per second
  engine::Ref<engine::Camera> mainCamera;  // the main camera when unset at the first frame
  bool followX = true;
  bool followY = true;
  bool followZ = true;
  engine::Vec3 planeNormal{0, 1, 0};
  bool showTargetDebug = true;  // editor drawing of the target point
  engine::Color debugColor{1, 0, 0, 1};
  float debugSphereSize = 0.2f;  // m

  const engine::Vec3& targetPosition() const { return targetPos; }

  static void Bind(engine::TypeBuilder<SmoothFollowMouse>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Vec3 startPosition{0.0f};
  engine::Vec3 targetPos{0.0f};
};

}  // namespace skate
