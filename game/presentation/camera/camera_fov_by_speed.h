#pragma once
// Makes the race camera feel fast. The main camera's field of view widens with the speed last given
// to SetSpeed, in two bands tested in order (they do not add up: with the defaults the widening
// climbs to 10 degrees between 30 and 35, falls back to nearly nothing just above 35, and climbs to
// 20 at 40), eased in game time; a boost pulse rises and falls on top of it; and the camera's local
// position shakes with two noise channels whose frequency and strength grow with speed. Speeds and
// shake multipliers arrive through the event graph.
//
// Writes the camera's field of view and local position every frame, so the camera must not share
// its object with another component that places it.

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"

namespace skate {

class CameraFOVBySpeed : public engine::Behaviour {
  SKATE_TYPE(CameraFOVBySpeed, engine::Behaviour)

 public:
  // FOV Config - Range 1
  float range1MinSpeed = 30;  // speed units
  float range1MaxSpeed = 35;
  float range1FovAdd = 10;    // degrees at the top of band 1
  // FOV Config - Range 2
  float range2MinSpeed = 35;
  float range2MaxSpeed = 40;
  float range2FovAdd = 20;    // degrees at the top of band 2 and above it
  // FOV Smoothing
  float fovSmooth = 5;        // per second
  // FOV Boost Config
  float fovBoostAmount = 15;    // degrees
  float fovBoostRiseTime = 0.2f;  // seconds of game time
  float fovBoostFallTime = 0.5f;  // seconds of game time
  engine::AnimationCurve fovBoostCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Shake Config
  float shakeIntensity = 0.1f;  // local units
  float shakeSpeedMin = 5;      // noise frequency at the bottom of the shake range
  float shakeSpeedMax = 30;     // noise frequency at the top
  // Shake Intensity Transition
  float shakeTransitionSpeed = 1;  // 0..5, per second
  float minShakeMultiplier = 0;    // 0..1: shake added at multiplier 0
  float maxShakeMultiplier = 1;    // 0..1: shake added at multiplier 1
  float shakeBonus = 0;            // 0..1: constant extra shake

  void SetSpeed(float speed) { currentSpeed = speed; }
  // Starts the pulse, from the bottom of its rise when one is running.
  void TriggerFOVBoost();
  // New target shake strength: the multiplier's share (clamped to 0..1) is added to the base.
  void changeShakeByMultiplier(float multiplier);

  // The widening the bands give a speed (before easing).
  float BandFovAdd(float speed) const;
  // 0 below band 1, rising to 1 at the top of band 2.
  float ShakeFactor(float speed) const;

  engine::Camera* camera() const { return cam.get(); }
  float baseFov() const { return baseFOV; }
  float smoothFov() const { return smoothFOV; }
  float fovBonus() const { return currentFovBonus; }
  float currentShake() const { return currentShakeIntensity; }
  float targetShake() const { return targetShakeIntensity; }

  static void Bind(engine::TypeBuilder<CameraFOVBySpeed>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine BoostPulse();
  engine::Routine ShakeTransition();

  engine::Ref<engine::Camera> cam;
  float baseFOV = 60;                   // degrees, the camera's at the first frame
  float currentSpeed = 0;
  float smoothFOV = 0;                  // degrees: the eased band widening
  engine::Vec3 originalLocalPos{0.0f};  // the camera's at the first frame
  float baseShakeIntensity = 0;
  float targetShakeIntensity = 0;
  float currentShakeIntensity = 0;
  float currentFovBonus = 0;            // degrees: the pulse now
  engine::RoutineHandle fovBoostCoroutine;
  engine::RoutineHandle shakeTransitionCoroutine;
};

}  // namespace skate
