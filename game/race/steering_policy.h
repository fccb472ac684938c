#pragma once
// The scripted steering of a player's racer, as a plain object: it keeps the racer on the track's
// centre line, and when a sphere cast ahead along the track (from the lane it is steering for)
// finds an obstacle, it picks a pass lane beside the obstacle, on the side nearer the racer that
// leaves room to the road's edge, and holds it until the obstacle is behind. It works out the
// two-component joystick that does so; the demo race's driver feeds it to the mover directly, the
// app's player presses the on-screen joystick with it.
//
// It steers in side distances from the track centre: the mover's lane origin must be the centre
// (isAutoCenterSpline), or the stick is off by the origin's offset.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class ZIVOMoveWithAccelerationRB;

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine {
class Collider;
}

namespace skate {

class SplineTripProcessor;

class SteeringPolicy {
 public:
  struct Settings : engine::Record {
    SKATE_TYPE(Settings, engine::Record)

    engine::LayerMask obstacleLayer;  // what counts as an obstacle (nothing unless set)
    float lookAhead = 80;      // metres of cast ahead; about 1.7 s at full speed
    float castRadius = 0.8f;   // metres: a little wider than the racer
    float castHeight = 0.5f;   // metres above the racer, along the track up, where the cast starts
    float passClearance = 2;   // metres from the obstacle's side to the racer's centre when passing
    float edgeMargin = 1.5f;   // metres a pass lane keeps from the road's edge
    float passedDistance = 3;  // metres behind the racer at which an obstacle counts as passed

    static void Bind(engine::TypeBuilder<Settings>& t);
  };

  // The stick for this step: x steers toward the lane, y is full ahead.
  engine::Vec2 Steer(const Settings& settings, const ZIVOMoveWithAccelerationRB& mover,
                     const SplineTripProcessor& follower);

  float TargetSideDistance() const { return avoiding_ ? passLane_ : 0.0f; }
  bool IsAvoiding() const { return avoiding_; }
  void Reset() { *this = SteeringPolicy(); }

  // The stick x that makes a mover of this handling hold its racer at `sideDistance` from the
  // track centre.
  static float StickFor(float handle, float sideDistance);

 private:
  void LookAhead(const Settings& s, const SplineTripProcessor& f, const engine::Vec3& position, float side);
  void PlanPass(const Settings& s, const SplineTripProcessor& f, const engine::Collider& obstacle, float side);
  // The side distance of a point in the track frame nearest to it.
  static float SideDistanceOnTrack(const SplineTripProcessor& f, const engine::Vec3& point);

  bool avoiding_ = false;
  engine::Ref<engine::Collider> obstacle_;  // the one being passed
  engine::Vec3 obstacleCentre_{0.0f};
  float passLane_ = 0;
};

}  // namespace skate
