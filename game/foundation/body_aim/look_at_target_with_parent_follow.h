#pragma once
// Turns its object smoothly toward a target every frame: a spherical blend toward the facing
// rotation by rotateSpeed per second (capped at a full turn per frame).

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace skate {

class LookAtTargetWithParentFollow : public engine::Behaviour {
  SKATE_TYPE(LookAtTargetWithParentFollow, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> target;
  float rotateSpeed = 5.0f;  // blend share per second

  static void Bind(engine::TypeBuilder<LookAtTargetWithParentFollow>& t);

 protected:
  void OnUpdate() override;
};

}  // namespace skate
