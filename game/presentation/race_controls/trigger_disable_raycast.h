#pragma once
// A trigger volume over bumps in the road: a board entering it stops looking for the road for a
// moment, so that it flies over the bump instead of being thrown by it. A switch-off already running
// on that board is not extended.

#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"

namespace skate {

class TriggerDisableRaycast : public engine::Behaviour {
  SKATE_TYPE(TriggerDisableRaycast, engine::Behaviour)

 public:
  float disableDuration = 0.3f;  // seconds of game time

  static void Bind(engine::TypeBuilder<TriggerDisableRaycast>& t);

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace skate
