#pragma once
// Switches a rigged character between animation (the animator drives every bone; the bones' bodies
// are kinematic and their colliders off) and ragdoll (the animator is off; the bodies are dynamic and
// the colliders on). The animated pose is cached once, at the end of the second frame, and restored
// over three frames on every return to animation; the rig's local rotations can be blended toward a
// captured ragdoll pose.
//
// Callers rely on: EnableRagdoll stops the animation at once and makes the bones physical from the
// next fixed step (ignored until the pose is cached); DisableRagdoll returns bodies, colliders and
// flags to animation at once. A return to animation also cancels a physics switch or a pose capture
// still pending from an earlier EnableRagdoll, and EnableRagdoll stops a pose restoration still
// running, so that neither re-enables what the other has just switched off. A blend back to animation
// leaves the ragdoll once the weight has fallen below 0.1, however long the blend takes.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

class ZIVORagdollBlender : public engine::Behaviour {
  SKATE_TYPE(ZIVORagdollBlender, engine::Behaviour)

 public:
  float blendWeight = 0;            // 0..1: current blend toward the captured ragdoll pose
  float blendSpeed = 2;             // 1/s: rate of approach of blendWeight to its target
  bool enableBlending = false;
  bool startAsRagdoll = false;      // enter ragdoll by itself once initialised
  float ragdollStartDelay = 0.1f;   // s before that start
  float ragdollDrag = 0.5f;         // linear drag of every bone body in ragdoll
  float ragdollAngularDrag = 5;     // angular drag of every bone body in ragdoll
  bool showDebugInfo = false;       // log lines and debug keys
  bool forceAlwaysAnimate = true;   // the animator animates even when not visible

  void EnableRagdoll();
  void DisableRagdoll();
  void ToggleRagdoll();
  void EnableBlending();
  void DisableBlending();
  void ToggleBlending();
  void SetBlendWeight(float weight);
  void BlendToRagdoll(float duration);
  void BlendToAnimation(float duration);
  void ResetToAnimationMode();
  void ReCacheAnimationPose();

  bool IsRagdollEnabled() const { return isRagdollEnabled; }
  bool IsBlendingEnabled() const { return enableBlending; }
  float CurrentBlendWeight() const { return blendWeight; }
  float TargetBlendWeight() const { return targetBlendWeight; }
  bool IsInitialized() const { return isInitialized; }

  const std::vector<engine::Ref<engine::Rigidbody>>& bodies() const { return boneRigidbodies; }
  const std::vector<engine::Ref<engine::Collider>>& colliders() const { return boneColliders; }

  static void Bind(engine::TypeBuilder<ZIVORagdollBlender>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  struct BodyDrag {
    float drag = 0;
    float angularDrag = 0;
  };
  struct BonePose {
    engine::Ref<engine::Transform> bone;
    engine::Quat rotation{1, 0, 0, 0};  // local
    engine::Vec3 position{0.0f};        // local
  };

  void ForceAnimationMode();
  void CaptureRagdollPose();
  void Debug(const std::string& text) const;
  void DebugKeys();
  void StopPending(engine::RoutineHandle& handle);
  // Puts the cached pose back and restarts the animator at once (no routine can run on an inactive object).
  void RestorePoseNow();

  engine::Routine CacheInitialAnimationPose();
  engine::Routine DelayedRagdollStart();
  engine::Routine RestoreAnimationPoseGradually();
  engine::Routine EnableRagdollPhysics();
  engine::Routine CaptureRagdollAfterFrames(int frameCount);
  engine::Routine LeaveRagdollWhenBlendedOut(float duration);

  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::Transform>> boneTransforms;
  std::vector<engine::Ref<engine::Rigidbody>> boneRigidbodies;
  std::vector<BodyDrag> originalDrags;  // by index of boneRigidbodies
  std::vector<engine::Ref<engine::Collider>> boneColliders;
  std::vector<BonePose> animationPose;  // the cached animated pose
  std::vector<BonePose> ragdollPose;    // the captured ragdoll pose (rotations)
  float targetBlendWeight = 0;
  bool isRagdollEnabled = false;
  bool isInitialized = false;
  // Bumped by every return to animation: a physics switch or a pose capture begun in an earlier
  // ragdoll session finds it changed and does nothing.
  int ragdollSession_ = 0;
  engine::RoutineHandle restoreRoutine_;
  engine::RoutineHandle blendOutRoutine_;
};
