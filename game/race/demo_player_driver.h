#pragma once
// The demo's stand-in for the player's thumb: on every fixed step it feeds the player's mover the
// joystick of the scripted steering policy (steering_policy.h), which keeps to the centre line and
// passes the obstacles it sees ahead.
//
// The policy steers in side distances from the track centre, so it makes the track centre its
// mover's lane origin (isAutoCenterSpline).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "game/race/steering_policy.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class SplineTripProcessor;

class DemoPlayerDriver : public engine::Behaviour {
  SKATE_TYPE(DemoPlayerDriver, engine::Behaviour)

 public:
  // After the track followers, so that it steers by this step's track frame, and before the
  // movers, which take its input in the same step.
  static constexpr int kExecutionOrder = -50;

  engine::Ref<ZIVOMoveWithAccelerationRB> mover;  // the player's
  engine::Ref<SplineTripProcessor> follower;      // the player's track follower
  engine::LayerMask obstacleLayer;                // what counts as an obstacle (nothing unless set)
  float lookAhead = 80;        // metres of cast ahead; about 1.7 s at full speed
  float castRadius = 0.8f;     // metres: a little wider than the racer
  float castHeight = 0.5f;     // metres above the racer, along the track up, where the cast starts
  float passClearance = 2;     // metres from the obstacle's side to the racer's centre when passing
  float edgeMargin = 1.5f;     // metres a pass lane keeps from the road's edge
  float passedDistance = 3;    // metres behind the racer at which an obstacle counts as passed

  // The side distance the policy steers for now.
  float TargetSideDistance() const { return policy_.TargetSideDistance(); }
  bool IsAvoiding() const { return policy_.IsAvoiding(); }

  static void Bind(engine::TypeBuilder<DemoPlayerDriver>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  SteeringPolicy policy_;
};

}  // namespace skate
