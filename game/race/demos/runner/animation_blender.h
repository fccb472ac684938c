#pragma once
// Hands a character back from its ragdoll to animation: the ragdoll is switched off, the animator
// on, and over blendDuration the object's pose goes from the pose the ragdoll manager had at the
// start of the blend toward the object's pose of each frame.

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"
#include "game/race/demos/runner/ragdoll_manager.h"

namespace skate {

class AnimationBlender : public engine::Behaviour {
  SKATE_TYPE(AnimationBlender, engine::Behaviour)

 public:
  // References
  engine::Ref<engine::Animator> animator;
  engine::Ref<RagdollManager> ragdollManager;
  // Blend Settings
  float blendDuration = 0.5f;  // seconds of game time

  // Ignored while a blend runs or without a ragdoll manager.
  void BlendToAnimation();
  bool IsBlending() const { return isBlending; }

  static void Bind(engine::TypeBuilder<AnimationBlender>& t);

 protected:
  void OnUpdate() override;

 private:
  bool isBlending = false;
  float blendTime = 0;
  engine::Vec3 ragdollPosition{0.0f};
  engine::Quat ragdollRotation{1, 0, 0, 0};
};

}  // namespace skate
