#pragma once
// A kinematic mover: drives its object along a trip's roads by setting its position and rotation
// every frame, without a rigid body. Its place is a progress from 0 (start of the first road) to 1
// (end of the last) by road length. While movement input arrives it accelerates to `forwardSpeed`,
// without it it slows to a stop; the input's sideways part moves it off the centre line (up to
// `maxSideOffset`) and it drifts back without one. Rays down from above the object find the ground:
// any accepted hit, level or sloped, counts as contact, puts the object on the hit point and tilts it
// with the ground's normal.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/value.h"

namespace skate {

class SplineRoad;
class SplineTrip;

class ZIVOMoveAccelerationSplineTransform : public engine::Behaviour {
  SKATE_TYPE(ZIVOMoveAccelerationSplineTransform, engine::Behaviour)

 public:
  static constexpr float kSideDeadZone = 0.01f;        // sideways input at or below this counts as none
  static constexpr float kMinAdvanceSpeed = 0.01f;     // units/s: slower than this the progress stays
  static constexpr float kRayLift = 1.0f;              // the ground rays start this far above
  static constexpr float kPlacementRayExtra = 2.0f;    // the placement ray reaches this much further
  static constexpr int kNearestSamples = 200;          // progress steps of the nearest-point search

  // --- spline options ---
  bool enableFollowSpline = true;
  // --- movement ---
  float forwardSpeed = 5;    // units/s reached while input arrives
  float sideSpeed = 3;       // units/s toward the side target while steering
  float acceleration = 5;    // units/s² while input arrives
  float deceleration = 8;    // units/s² without input
  float turnSmoothness = 5;  // 1/s blend toward the ground-aligned rotation; 0 or less: no turning
  // --- side movement ---
  float maxSideOffset = 2;    // units at full sideways input
  float sideReturnSpeed = 2;  // units/s back to the centre line
  // --- ground detection ---
  engine::LayerMask groundLayerMask = engine::LayerMask::Everything();
  float groundRayDistance = 2;
  bool useStaticObjectsOnly = true;  // only hits on objects marked static count

  // --- inputs ---
  void Move(engine::Vec2 input);
  void Move(engine::Vec3 input);  // (x, z) of the vector

  // --- trip and progress ---
  void SetSplineTrip(SplineTrip* trip);
  SplineTrip* DefaultSplineTrip() const;
  void SetDefaultSplineTrip(SplineTrip* trip);
  void SetProcess(float process);
  void AddToProcess(float delta);
  void ResetToInitialState();

  // --- initial placement ---
  void SetInitialHeightOffset(float height) { initialHeightOffset_ = height; }
  void SetInitialSideOffset(float side);
  void SetUseCurrentPositionAsOffset(bool on) { useCurrentPositionAsOffset_ = on; }
  float GetInitialHeightOffset() const { return initialHeightOffset_; }
  float GetInitialSideOffset() const { return initialSideOffset_; }

  // --- state ---
  SplineTrip* CurrentSplineTrip() const;
  SplineRoad* CurrentRoad() const;
  float CurrentT() const { return currentT_; }
  float CurrentProcess() const { return currentProcess_; }
  engine::Vec3 SplinePosition() const { return splinePosition_; }
  engine::Vec3 GroundNormal() const { return groundNormal_; }
  bool HasGroundContact() const { return hasGroundContact_; }
  float CurrentSideOffset() const { return currentSideOffset_; }
  float CurrentForwardSpeed() const { return currentForwardSpeed_; }
  float GetNormalizedSideOffset() const;
  engine::Vec3 GetSplineTangent() const { return splineTangent_; }
  engine::Vec3 GetSplineUp() const { return splineUp_; }
  engine::Vec3 GetSplineRight() const { return splineRight_; }

  static void Bind(engine::TypeBuilder<ZIVOMoveAccelerationSplineTransform>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  struct TripPoint {
    SplineRoad* road = nullptr;  // none when no road holds the distance
    float t = 0;
  };

  bool IsPlaying() const;
  void DetectGround();
  void UpdateMotion(float dt);
  void PlaceObject(float dt);
  // The road and its parameter at a progress.
  TripPoint Locate(float process) const;
  void UpdateFrame();
  void ComputeRoadLengths();
  float NearestProcess() const;
  // An accepted hit of a ray straight down from `from`.
  bool GroundRay(const engine::Vec3& from, float distance, engine::Vec3& point, engine::Vec3& normal) const;

  engine::Ref<SplineTrip> defaultSplineTrip_;
  float initialHeightOffset_ = 0;
  float initialSideOffset_ = 0;
  bool useCurrentPositionAsOffset_ = false;

  engine::Ref<SplineTrip> currentSplineTrip_;
  engine::Vec2 inputVector_{0.0f};
  bool hasMoveCalled_ = false;
  float currentForwardSpeed_ = 0;
  float currentSideOffset_ = 0, targetSideOffset_ = 0;
  float currentProcess_ = 0;
  engine::Ref<SplineRoad> currentRoad_;
  float currentT_ = 0;
  engine::Vec3 splinePosition_{0.0f}, splineTangent_{0, 0, 1}, splineUp_{0, 1, 0}, splineRight_{-1, 0, 0};
  engine::Vec3 groundNormal_{0, 1, 0};
  bool hasGroundContact_ = false;
  std::vector<float> roadLengths_;
  float totalTripLength_ = 0;
};

}  // namespace skate
