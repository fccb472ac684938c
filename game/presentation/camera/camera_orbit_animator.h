#pragma once
// The finish shot: the camera it sits on blends to a framing point beside the target, swings round
// it on an arc while pulling out to endRadius, optionally in slow motion, settles its aim, holds,
// puts normal time back and announces the end. One of ten framing styles (pitch, yaw and height
// offsets) is drawn for every orbit unless a fixed style is set. The orbit follows a smoothed copy
// of the target's position, so a target still rolling to a halt does not shake the shot.
//
// Blends, the settle and the hold run on real time; the orbit itself runs on game time (on physics
// steps by default), so slow motion stretches it. While slow motion blends, the physics step length
// scales with the time scale, keeping the number of physics steps per real second.

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class CameraOrbitAnimator : public engine::Behaviour {
  SKATE_TYPE(CameraOrbitAnimator, engine::Behaviour)

 public:
  // The orbit axis, taken from the target's frame.
  enum class Axis { X = 0, Y = 1, Z = 2 };

  // A framing style: degrees of pitch and yaw applied to the start direction, height along the axis.
  struct CinematicOffsets {
    float pitch = 10;
    float yaw = 0;
    float height = 1;
  };

  // Target
  engine::Ref<engine::Transform> target;
  // orbit
  Axis axis = Axis::Y;
  float rotationAngle = 270;  // degrees swept over the whole orbit
  float startRadius = 0;      // 0: start just behind the target; otherwise start where the camera is
  float endRadius = 10;
  float duration = 3;         // seconds of game time
  // effects
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  bool playOnStart = true;
  bool randomStyleEachTime = true;
  float startBlendTime = 0.5f;  // seconds of real time
  float endDelay = 0.5f;        // seconds of real time
  // Cinematic Styles
  int cinematicStyle = 0;  // 0..9
  // Anti-Jitter Settings
  bool useFixedUpdate = true;
  float smoothDamping = 0.15f;  // 0.01..0.5 s
  // Slow Motion
  bool enableSlowMotion = true;
  float slowMotionScale = 0.3f;      // 0.01..1
  float slowMotionBlendTime = 0.5f;  // seconds of real time

  engine::Callback<> onCameraOrbitEnd;  // once, at the very end of a completed orbit

  void StartOrbit();
  // Ends the orbit at once, without the end announcement; the time scale and physics step saved by
  // StartOrbit are put back (a slow-motion blend under way is ended too, so they stay).
  void StopOrbit();

  static CinematicOffsets GetCinematicOffsets(int style);
  bool IsOrbiting() const { return isOrbiting; }
  const engine::Vec3& TargetPositionCache() const { return targetPositionCache; }
  // The point the orbit aimed for at its last step (diagnostics and tests).
  const engine::Vec3& LastDesiredPosition() const { return lastDesired; }

  static void Bind(engine::TypeBuilder<CameraOrbitAnimator>& t);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Vec3 AxisVector() const;
  engine::Vec3 AimPoint(float height) const;
  engine::Routine Orbit();
  engine::Routine TimeScaleBlend(float targetScale, float blendTime);

  engine::RoutineHandle orbitCoroutine;
  engine::RoutineHandle blendCoroutine;
  bool isOrbiting = false;
  engine::Vec3 targetPositionCache{0.0f};
  engine::Vec3 targetPositionVelocity{0.0f};
  float timeScaleBeforeOrbit = 1;
  float fixedDeltaTimeBeforeOrbit = 0.02f;
  bool hasSavedTime = false;  // StartOrbit has saved the values StopOrbit puts back
  engine::Vec3 lastDesired{0.0f};
};

SKATE_DECLARE_ENUM(CameraOrbitAnimator::Axis)

}  // namespace skate
