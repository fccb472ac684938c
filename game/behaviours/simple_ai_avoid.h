#pragma once
// Lane avoidance of a computer racer: on every fixed step it hands the racer's mover a virtual
// joystick. It first picks a random lane offset on the side of the track where the racer stands;
// whenever a sphere cast ahead starts to hit an obstacle it switches to a random offset on the
// other side. It never slows the racer: the mover's speed logic does that.
//
// It reads only its character's mover pause flag; the track follower's side distance, road radius
// and track direction reach it, and its joystick reaches the mover's two-component Move, through
// the racer template's event bindings. Logs under "[AI] ".

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

namespace engine {
class Transform;
}

class ZIVOMoveWithAccelerationRB;

class SimpleAIAvoid : public engine::Behaviour {
  SKATE_TYPE(SimpleAIAvoid, engine::Behaviour)

 public:
  // --- AI settings ---
  engine::Ref<engine::Transform> character;  // the racer's root: cast origin, and its mover is read
  float rayDistance = 2;                     // metres: cast length
  float raySpacing = 0.5f;                   // metres: diameter of the cast sphere
  float rayYOffset = 0.5f;                   // metres above the racer's position (world up) where the cast starts
  engine::LayerMask obstacleLayer;           // layers that count as obstacles (nothing unless set)
  // --- raycast optimisation ---
  float raycastFrequency = 15;               // casts per second; 0 or less casts every step
  float nextRaycastTime = 0;                 // scaled seconds: time of the next allowed cast
  // --- joystick output ---
  engine::Vec2 joystickInput{0.0f};          // the last output before its sign change: (targetJoystickX, 1)

  // Raised every step with the racer's position; an answer through SetCastDirection turns the cast.
  engine::Callback<engine::Vec3> OnRequestAvoidDirection;
  // Raised every step with the virtual joystick (-targetJoystickX, 1).
  engine::Callback<engine::Vec2> OnJoystickGenerated;

  void setSplineSideDist(float dist) { spline_side_dist = dist; }
  void setSplineRadius(float radius) { spline_radius = radius; }
  // Vectors of squared length 0.01 or less are ignored.
  void SetCastDirection(engine::Vec3 dir);

  float TargetJoystickX() const { return targetJoystickX; }
  bool LaneInitialized() const { return laneInitialized; }

  static void Bind(engine::TypeBuilder<SimpleAIAvoid>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void ChooseFirstLane();
  bool Cast() const;
  void SwitchLane();

  float spline_side_dist = 0;       // metres from the track centre
  float spline_radius = 0;          // metres: the road's half-width; 0 until the follower reports it
  engine::Vec3 castDirection{0, 0, 1};  // unit
  float targetJoystickX = 0.5f;     // the chosen lateral stick value
  bool laneInitialized = false;
  bool prevObstacleHit = false;
  bool lastObstacleHit = false;
  engine::Ref<ZIVOMoveWithAccelerationRB> mover;  // the character's, taken at the first frame
};
