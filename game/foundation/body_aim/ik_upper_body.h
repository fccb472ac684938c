#pragma once
// Makes a humanoid look at a target through its animator's look-at goal, in the animator's
// inverse-kinematics pass. The aim point is the target's position plus an offset in the target's
// frame; the look-at position sits 1 cm beyond it along the target's (offset) forward axis.

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace skate {

class IKUpperBody : public engine::Behaviour, public engine::AnimatorIKReceiver {
  SKATE_TYPE(IKUpperBody, engine::Behaviour)

 public:
  engine::Ref<engine::Animator> animator;  // the object's own when unset at the first frame
  engine::Ref<engine::Transform> lookTarget;
  float bodyWeight = 0.5f;   // 0..1
  float headWeight = 1.0f;   // 0..1
  float eyesWeight = 0.0f;   // 0..1
  float clampWeight = 0.5f;  // 0..1
  float weight = 1.0f;       // 0..1; 0 switches the component off
  engine::Vec3 positionOffset{0.0f};  // in the target's frame
  engine::Vec3 rotationOffset{0.0f};  // Euler degrees after the target's rotation

  void OnAnimatorIK(int layerIndex) override;

  static void Bind(engine::TypeBuilder<IKUpperBody>& t);

 protected:
  void OnStart() override;
};

}  // namespace skate
