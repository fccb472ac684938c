#pragma once
// Turns the hips bone toward a target after every frame's updates (after the animation pose), with
// per-axis locks that keep the hips' own angle on that axis. The weight blends from the current hips
// rotation to the aimed one (1 snaps fully, 0 switches the component off).

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace skate {

class IKLowerBody : public engine::Behaviour {
  SKATE_TYPE(IKLowerBody, engine::Behaviour)

 public:
  engine::Ref<engine::Animator> animator;  // the object's own when unset at the first frame
  engine::Ref<engine::Transform> lowerBodyTarget;
  float weight = 1.0f;                // 0..1
  engine::Vec3 rotationOffset{0.0f};  // Euler degrees after the aim
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  engine::Ref<engine::Transform> hipsBone;  // the animator's humanoid hips, taken at the first frame

  static void Bind(engine::TypeBuilder<IKLowerBody>& t);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace skate
