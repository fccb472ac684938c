#pragma once
// The demo's stand-in for the player's thumb: on every fixed step it feeds the player's mover a
// two-component joystick from a scripted steering policy. It keeps the racer on the centre line,
// and when a sphere cast ahead along the track (from the lane it is steering for) finds an
// obstacle, it picks a pass lane beside the obstacle, on the side nearer the racer that leaves
// room to the road's edge, and holds it until the obstacle is behind.
//
// The policy steers in side distances from the track centre, so it makes the track centre its
// mover's lane origin (isAutoCenterSpline).
//
// Once the racer's Finish has started it drives no more: a move command would lift the finish's
// stop, and the racer would ride on past the line.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class ZIVOMoveWithAccelerationRB;

namespace engine {
class Collider;
}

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
  engine::LayerMask obstacleLayer;                // what counts as an obstacle (nothing unless set)
  float lookAhead = 80;        // metres of cast ahead; about 1.7 s at full speed
  float castRadius = 0.8f;     // metres: a little wider than the racer
  float castHeight = 0.5f;     // metres above the racer, along the track up, where the cast starts
  float passClearance = 2;     // metres from the obstacle's side to the racer's centre when passing
  float edgeMargin = 1.5f;     // metres a pass lane keeps from the road's edge
  float passedDistance = 3;    // metres behind the racer at which an obstacle counts as passed

  // The side distance the policy steers for now.
  float TargetSideDistance() const { return avoiding_ ? passLane_ : 0.0f; }
  bool IsAvoiding() const { return avoiding_; }

  static void Bind(engine::TypeBuilder<DemoPlayerDriver>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void LookAhead(const engine::Vec3& position, float side);
  void PlanPass(const engine::Collider& obstacle, float side);
  // The side distance of a point in the track frame nearest to it.
  float SideDistanceOnTrack(const engine::Vec3& point) const;
  // The stick x that makes the mover hold the racer at `sideDistance` from the track centre.
  float StickFor(float sideDistance) const;

  engine::Ref<Finish> finish_;  // the racer's own, found at the start; empty without one
  bool avoiding_ = false;
  engine::Ref<engine::Collider> obstacle_;  // the one being passed
  engine::Vec3 obstacleCentre_{0.0f};
  float passLane_ = 0;
};

}  // namespace skate
