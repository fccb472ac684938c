#pragma once
// Puts both hands of a humanoid on targets through the animator's hand goals, in the animator's
// inverse-kinematics pass: the right hand first, then the left, each only with its target. Offsets
// are in the target's frame. A hand weight of 0 still sets the goals, at weight 0.

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace skate {

class HumanoidIK : public engine::Behaviour, public engine::AnimatorIKReceiver {
  SKATE_TYPE(HumanoidIK, engine::Behaviour)

 public:
  engine::Ref<engine::Animator> animator;  // must be set: without it nothing happens
  engine::Ref<engine::Transform> rightHandTarget;
  engine::Ref<engine::Transform> leftHandTarget;
  float rightHandWeight = 1.0f;  // 0..1
  float leftHandWeight = 1.0f;   // 0..1
  engine::Vec3 rightHandPositionOffset{0.0f};
  engine::Vec3 rightHandRotationOffset{0.0f};  // Euler degrees
  engine::Vec3 leftHandPositionOffset{0.0f};
  engine::Vec3 leftHandRotationOffset{0.0f};   // Euler degrees

  void OnAnimatorIK(int layerIndex) override;

  static void Bind(engine::TypeBuilder<HumanoidIK>& t);
};

}  // namespace skate
