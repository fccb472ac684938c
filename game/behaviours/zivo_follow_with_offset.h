#pragma once
// A follower that keeps the offset it had from the target when following began (captured on each
// enable, on each assignment of a target and on demand), with a master switch. It has no ramp; the
// reach test (a fixed 0.01 m) replaces the move.

#include "game/behaviours/zivo_follow.h"

class ZIVOFollowWithOffset : public ZIVOFollow {
  SKATE_TYPE(ZIVOFollowWithOffset, ZIVOFollow)

 public:
  bool follow = true;            // master switch
  bool useInitialOffset = true;  // follow the target at the captured offset

  void targetTransformSpeed(engine::Transform* t, float newSpeed) override;
  // Writes percent into percentFollow, unclamped (the base writes the ramp's goal).
  void targetTransformPercent(engine::Transform* t, float percent) override;
  void SetFollow(bool enable);
  void SetUseInitialOffset(bool enable);
  void ResetOffset();
  engine::Vec3 GetCurrentOffset() const { return initialOffset; }
  bool IsUsingOffset() const { return useInitialOffset && hasInitialOffset; }

  static void Bind(engine::TypeBuilder<ZIVOFollowWithOffset>& t);

 protected:
  void OnEnable() override;
  void OnFixedStep() override;

 private:
  // Only with a target and useInitialOffset set.
  void CaptureOffset();

  engine::Vec3 initialOffset{0.0f};  // follower position minus target position
  bool hasInitialOffset = false;
};
