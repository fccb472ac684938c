#pragma once
// A follower that closes in by a fixed length per step (percentFollow metres, or its speed) and adds
// an extra pull toward the target while the target lies outside a box around it, measured on world X
// and Y. It needs the scene's main camera (looked up at its first frame) and does nothing without it.
// It has no ramp and no reach callback.
//
// A fixed-length step cannot land on a target nearer than one step, so it would swing across a still
// target for ever; while the target stands where it stood at the previous step, the step is therefore
// cut short at the target. A moving target is followed exactly as the rule says, overshoot included.

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "game/behaviours/zivo_follow.h"

class ZIVOFollowWithBound : public ZIVOFollow {
  SKATE_TYPE(ZIVOFollowWithBound, ZIVOFollow)

 public:
  engine::Vec2 boundSize{1, 1};          // m: world X and Y extents of the box
  float sideLateralPercentFollow = 0.05f;  // 0..1: share of the gap pulled per step outside the box
  bool showBoundDebug = true;            // editor drawing of the box

  void SetBoundSize(const engine::Vec2& newSize) { boundSize = newSize; }
  void SetSideLateralPercentFollow(float value);

  static void Bind(engine::TypeBuilder<ZIVOFollowWithBound>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  engine::Ref<engine::Camera> mainCamera;
  engine::Vec3 lastTargetPosition_{0.0f};
  bool hasLastTargetPosition_ = false;
};
