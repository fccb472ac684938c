#pragma once
// Shows a racer's left or right drift effect while it drifts on the ground. The scene binds the
// track follower's drift start and end to it; the sign of the drift value picks the side. No drift
// effect starts in the air or during a boost (the boost has its own effect).

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/presentation/effects/fx_controller_base.h"

namespace skate {

class DriftController : public engine::Behaviour {
  SKATE_TYPE(DriftController, engine::Behaviour)

 public:
  engine::Ref<FXControllerBase> left;
  engine::Ref<FXControllerBase> right;
  engine::Ref<ZIVOMoveWithAccelerationRB> mover;  // the racer's mover

  // value > 0: the left effect, value < 0: the right one, 0: nothing.
  void startDrift(float value);
  void stopDrift();

  static void Bind(engine::TypeBuilder<DriftController>& t);
};

}  // namespace skate
