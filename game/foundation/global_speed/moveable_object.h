#pragma once
// A kinematic demo mover that follows the global speed. Without a target it drifts by its velocity,
// which its damping slows; with a target (moveData.targetObject) it follows it, either at the
// horizontal speed its velocity had when the follow began (Velocity) or by a share of the remaining
// gap each frame (DistancePct). It turns to face where it goes and drives its animator's "speed".
//
// Following starts when the object is farther than followRadius while not moving and ends within
// stopDistance; each start and arrival is logged and raised once. While the game is paused (no frame
// time) it holds still in both follow modes.

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "game/foundation/global_speed/i_global_speed.h"
#include "game/foundation/global_speed/move_data.h"

namespace skate {

class MoveableObject : public engine::Behaviour, public IGlobalSpeed {
  SKATE_TYPE(MoveableObject, engine::Behaviour)

 public:
  float Speed = 1.0f;  // global speed multiplier
  MoveData moveData;
  engine::Ref<engine::Animator> animator;  // the object's own when not set
  float rotationSpeed = 10.0f;  // slerp share per second toward the facing direction
  float k_speed = 2.0f;         // animator "speed" = Speed x planar speed x k_speed
  float k_h = 2.0f;             // kept for the scenes; this mover has no height parameter
  float stopDistance = 0.2f;    // m: following ends this close
  float followRadius = 0.2f;    // m: following starts this far away
  bool lockY = true;            // motion and facing stay horizontal
  bool alwayLookTarget = false;
  bool lockPosition = false;
  bool lockRotation = false;
  FollowMode followMode = FollowMode::Velocity;
  float followPercent = 0.1f;   // DistancePct: share of the gap covered per frame, 0.01..1

  // Raised when a follow begins and when the target is reached.
  engine::Callback<> trigger_start_follow;
  engine::Callback<> trigger_reached_follow;

  float GetSpeed() const override { return Speed; }
  void SetSpeed(float s) override { Speed = s; }

  // Drops the target and drifts by (x, 0, y); only while the object is active.
  void Move(engine::Vec2 dirention);

  static void Bind(engine::TypeBuilder<MoveableObject>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  virtual void OnStartFollow();
  virtual void OnReachedFollow();

 private:
  engine::Vec3 FollowStep(const engine::Vec3& delta, float distance, float dt);
  engine::Vec3 DriftStep(float dt);
  void Arrive();

  float speed = 0;                  // current follow speed, m/s
  engine::Vec3 followVelocity{0.0f};  // m/s while following
  bool isFollowing = false;
  bool hasReachedTarget = false;
};

}  // namespace skate
