#pragma once
// The demo's stand-in for the player's thumb: on every fixed step it feeds the player's mover the
// joystick of the scripted steering policy (steering_policy.h), which keeps to the centre line and
// passes the obstacles it sees ahead.
//
// The policy steers in side distances from the track centre, so it makes the track centre its
// mover's lane origin (isAutoCenterSpline).
//
// Once the racer's Finish has started it drives no more: a move command would lift the finish's
// stop, and the racer would ride on past the line.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "game/race/steering_policy.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class Finish;
class SplineTripProcessor;

class DemoPlayerDriver : public engine::Behaviour {
  SKATE_TYPE(DemoPlayerDriver, engine::Behaviour)

 public:
  // After the track followers, so that it steers by this step's track frame, and before the
  // movers, which take its input in the same step.
  static constexpr int kExecutionOrder = -50;

  engine::Ref<ZIVOMoveWithAccelerationRB> mover;  // the player's
  engine::Ref<SplineTripProcessor> follower;      // the player's track follower
  SteeringPolicy::Settings steering;             // how it steers and what it passes

  // The side distance the policy steers for now.
  float TargetSideDistance() const { return policy_.TargetSideDistance(); }
  bool IsAvoiding() const { return policy_.IsAvoiding(); }

  static void Bind(engine::TypeBuilder<DemoPlayerDriver>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  SteeringPolicy policy_;
  engine::Ref<Finish> finish_;  // the racer's own, found at the start; empty without one
};

}  // namespace skate
