#pragma once
// The rigid-body mover of every racer (the player's, the computer's and the coin spawner's hidden
// simulation copy). Steering input becomes a target direction and a target speed; every fixed step
// ramps the speed, eases the direction, composes a velocity from the board's stats and the speed
// multiplier, lets the track follower correct it, follows the road under the racer, adds extra
// gravity in the air and writes the result into the rigid body.
//
// The mover and the track follower hold no references to each other: the racer template joins their
// callbacks to their methods by name. The two requests (onPreprocessingWithVelocity and
// onPreprocessingDirection) are answered inside the raise, through SetVelocity and SetDirection, so
// the step goes on with the answer. Listeners may call back into the mover while it raises.
//
// The fixed step lives in zivo_move_with_acceleration_rb.cpp, the road contact and extra gravity in
// zivo_move_with_acceleration_rb_road.cpp, the commands and boosts in
// zivo_move_with_acceleration_rb_commands.cpp.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/routine/routine.h"

namespace engine {
class Rigidbody;
}

class ZIVOMoveWithAccelerationRB : public engine::Behaviour {
  SKATE_TYPE(ZIVOMoveWithAccelerationRB, engine::Behaviour)

 public:
  // How a steering input (x, y) becomes a direction. Other values give world forward.
  enum class DirectionMode : int {
    Absolute = 0,  // (x, 0, y) in the world
    Relative = 1,  // (x, 0, y) turned by the scene object's rotation
  };

  // --- settings ------------------------------------------------------------------------------
  // Speed
  float globalSpeed = 1;             // multiplier on the speed term of the velocity; no code writes it
  float baseSpeed = 5;               // stat units: the target speed of a moving racer; must be positive
  float speedMultiplierDefault = 0.5f;  // the plain boost's multiplier; the target of a decay to default
  // Acceleration
  float acceleration = 5;            // stat units per second gained below the target speed
  float deceleration = 8;            // stat units per second lost above the target speed
  // Movement
  engine::Vec3 direction{0, 0, 1};   // current direction; at creation also the first target direction
  bool lockY = false;                // keep the body's own vertical velocity
  float damping = 0;                 // extra stat units per second lost while the target speed is 0
  // Control mode
  DirectionMode directionMode = DirectionMode::Absolute;
  // Gravity
  bool useAdditionalGravity = false;       // extra gravity along the world gravity while airborne
  float additionalGravityMultiplier = 1;
  bool useRoadGravity = false;             // extra gravity against the road normal; wins over the above
  float roadGravityMultiplier = 1;
  // Boost decay
  bool enableBoostDecay = false;
  float boostDecayRate = 0.5f;             // multiplier units per second
  // Collision force
  bool enableCollisionForce = true;        // kept for data: nothing reads it
  float defaultCollisionForce = 10;        // N·s of the default impulse
  float collisionForceMultiplier = 1;
  // Terrain following
  bool enableTerrainFollowing = true;      // project the velocity onto the road plane
  engine::LayerMask roadLayer;             // layers the road ray may hit (nothing unless set)
  float raycastDistance = 25;              // metres: length of the road ray
  float raycastJumpDistanceThreadHold = 2; // metres: hit distance beyond which the racer is high
  float raycastOriginHeight = 0.5f;        // metres above the pivot, along the track up, where the ray starts
  float raycastGroundThreadhold = 1;       // metres: hit distance up to which the racer is grounded
  // Below road detection
  float belowRoadNormalThreshold = 0.1f;   // minimum dot of the hit normal and the track up
  // Move start
  float moveStartDuration = 2;             // seconds of the start window
  // Move handle
  bool isSPlineMode = true;                // steering input becomes a lane target
  float handle = 7;                        // handling stat: sets the lateral steering gain
  float d = 15;                            // forward part of the steering vector before normalising
  bool forceTargetSpeed = false;           // the speed takes the target at once
  bool isPause = true;                     // body kinematic, nothing moves or reports
  float updateDirSpeed = 0.1f;             // fraction of the direction difference closed per step
  bool isAutoCenterSpline = false;         // the lane origin is the track centre

  // --- callbacks (raised synchronously; a listener may call back in) ----------------------------
  engine::Callback<engine::Vec3> onPreprocessingWithVelocity;  // answer with SetVelocity
  engine::Callback<engine::Vec3> onPreprocessingDirection;     // answer with SetDirection
  engine::Callback<float> onAngleDeltaChanged;
  engine::Callback<float> onAngleDeltaChangedInBoundRadius;
  engine::Callback<float> onMoveSpeed;
  engine::Callback<float> onMoveScaleSpeed;
  engine::Callback<engine::Vec3> onMoveDirection;
  engine::Callback<engine::Vec3> onMovePosition;
  engine::Callback<engine::Vec3> onMoveVelocity;
  engine::Callback<float> onMoveVelocityY;
  engine::Callback<bool> onStartMove;
  engine::Callback<float> onMoveNormalSpeed;
  engine::Callback<float> onSpeedRatioChanged;
  engine::Callback<float> onSpeedRatioWithMaxChanged;
  engine::Callback<> onStop;
  engine::Callback<> onBoostSpeedStart;
  engine::Callback<float> onBoostSpeedProcess;
  engine::Callback<> onBoostSpeedStop;
  engine::Callback<bool> onBoostSpeed;
  engine::Callback<float> onBoostMultiplierChanged;
  engine::Callback<bool> onGroundedChanged;
  engine::Callback<bool> onJumping;
  engine::Callback<engine::Vec3> onNormalRoad;
  engine::Callback<> onJumpStart;
  engine::Callback<> onJumpHigh;
  engine::Callback<> onJumpEnd;
  engine::Callback<> onLandFromHeight;
  engine::Callback<bool> isNotUseAddGravity;

  // --- inputs from the track follower ------------------------------------------------------
  void UpdateSplineSideDist(float sideDistance);
  void setSplineUpVector(engine::Vec3 up);
  void SetVelocity(engine::Vec3 v);
  void SetDirection(engine::Vec3 v);
  void setBlendAngleDelta(float value);
  void SetMaxRadius(float value);

  // --- commands ----------------------------------------------------------------------------
  void Move(engine::Vec2 inputDirection);
  void Move(engine::Vec2 inputDirection, bool value);
  void Move(engine::Vec3 moveDirection);
  void Move();
  void StartMove();
  void StopMove();
  void Stop();
  void StopSmooth();
  // Percent arguments: 25 is a quarter of the base speed on top.
  void BoostSpeed();
  void BoostSpeed(float boostPercent);
  void BoostSpeed(float boostPercent, engine::Vec3 boostDirection);
  void BoostSpeedWithDecay(float boostPercent, bool decayToDefault);
  void BoostSpeedWithDecay(float boostPercent, engine::Vec3 boostDirection, bool decayToDefault);
  void ReduceSpeed(float percent);
  void ReduceSpeedSoft();
  void SetSpeedMultiplier(float percent);
  void SetTargetBoostMultiplier(float targetMultiplier);
  void SetBoostDecayEnabled(bool enabled);
  void forceSpeed(float newSpeed);
  void AddVelocity(engine::Vec3 v);
  void ApplyCollisionForceDefault();
  void ApplyCollisionForce(float force);
  void ApplyCollisionForce(float force, engine::Vec3 bounceDirection);
  // Switches the road ray off for `duration` seconds of game time; ignored while a switch-off runs.
  void DisableRaycastGroundFor(float duration);

  // --- queries -----------------------------------------------------------------------------
  bool IsMoving() const { return speed > 0.01f; }
  bool HasReachedTargetSpeed() const;
  float TargetSpeed() const { return targetSpeed; }
  engine::Vec3 TargetDirection() const { return targetDirection; }
  float CurrentSpeed() const { return speed; }
  engine::Vec3 CurrentDirection() const { return direction; }
  engine::Vec3 CurrentVelocity() const { return velocity; }
  float SpeedMultiplier() const { return speedMultiplier; }
  float TargetBoostMultiplier() const { return targetBoostMultiplier; }
  bool IsBoostDecaying() const;
  bool IsGrounded() const { return isGrounded; }
  engine::Vec3 RoadNormal() const { return roadNormal; }
  float CurrentSpeedRatio() const { return currentSpeedRatio; }
  float SmoothSpeedRatio() const { return smoothSpeedRatio; }
  bool IsBoosting() const { return isBoosting; }

  static void Bind(engine::TypeBuilder<ZIVOMoveWithAccelerationRB>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Fixed values.
  static constexpr float maxSpeedAchieved = 150;  // stat units: divisor of the second speed ratio

  // Steps of the fixed step, in order.
  void UpdateSpeed(float dt);
  void UpdateDirection();
  void Coast();
  void UpdateBoostDecay(float dt);
  float ComposeVelocity();  // returns the composed magnitude m
  void CheckGroundContact();
  void ReportMotion(float composed);
  void CalculateSpeedRatio();
  void ApplyGravity(float dt);
  void ApplyMovement();
  void ApplyDamping(float dt);
  void UpdateStartWindow(float dt);
  void SmoothSpeedRatios();

  // Spline mode: the steering input as a unit direction in the track frame (x lateral, y forward).
  engine::Vec2 ConvertInput(engine::Vec2 input) const;
  // The steering update: smoothed steering value, its callbacks and the direction request.
  void convertDirection();
  // (x, 0, y) turned as directionMode says.
  engine::Vec3 DirectionFor(engine::Vec3 planar) const;
  void SidewaysPush(engine::Vec3 boostDirection, float multiplier);
  engine::Routine DisableRaycastGroundRoutine(float duration);
  void EndRaycastSwitchOff();

  // --- state ---------------------------------------------------------------------------------
  engine::Ref<engine::Rigidbody> rb;  // the body beside it, taken at creation
  float speed = 0;
  float targetSpeed = 0;
  float speedMultiplier = 0;
  float targetBoostMultiplier = 0;
  bool isBoosting = false;
  engine::Vec3 targetDirection{0, 0, 1};
  engine::Vec3 velocity{0.0f};
  bool isMoving = false;
  bool isStopCommand = false;
  bool isMoveCommandSelf = false;
  engine::Vec2 mInputDirection{0.0f};
  float moveStartTimer = 0;
  bool isStartMove = false;
  float currentSpeedRatio = 0;
  float smoothSpeedRatio = 0;
  float currentSpeedWithMaxRatio = 0;
  float smoothSpeedWithMaxRatio = 0;
  float splineSideDist = 0;
  float startSPlineSideDist = 0;
  bool isCachedSideDist = false;
  float smoothInputDirectionX = 0;
  float blendAngleDelta = 0;
  float max_radius = 100;  // bound of the steering value; changed only by SetMaxRadius

  // Road contact and gravity.
  engine::Vec3 splineUp{0, 1, 0};
  bool enable_raycast_ground = true;
  engine::RoutineHandle raycastSwitchOff;  // the running switch-off, if any
  bool isGrounded = false;
  engine::Vec3 roadNormal{0, 1, 0};
  engine::Vec3 SmoothRoadNormal{0, 1, 0};
  bool isUseAddGravity = false;
  float gravityTime = 0;
  float smoothRoadGravity = 0;
  float smoothAddGravity = 0;
  bool isJump = false;
  bool wasAboveRaycastRange = false;
  bool isHighStarted = false;
};
SKATE_DECLARE_ENUM(ZIVOMoveWithAccelerationRB::DirectionMode)
