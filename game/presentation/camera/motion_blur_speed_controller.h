#pragma once
// Drives the render pipeline's own motion-blur setting from the speed of a rigid body: no blur at
// rest, full blur (maxBlur) from maxSpeed on. It finds the motion-blur override in its volume's
// profile at its first frame and switches it on; without a volume, an override or a body it does
// nothing.

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/post_processing.h"

namespace skate {

class MotionBlurSpeedController : public engine::Behaviour {
  SKATE_TYPE(MotionBlurSpeedController, engine::Behaviour)

 public:
  engine::Ref<engine::Rigidbody> targetRb;
  engine::Ref<engine::Volume> volume;
  float maxSpeed = 10;  // units per second at which the blur is full
  float maxBlur = 1;    // intensity at full speed

  engine::MotionBlur* blurOverride() const { return motionBlur.get(); }

  static void Bind(engine::TypeBuilder<MotionBlurSpeedController>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::MotionBlur> motionBlur;  // found at the first frame
};

}  // namespace skate
