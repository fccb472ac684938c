#pragma once
// Receives X, Y and angle changes from the scene's event graphs and keeps counter-offset settings for
// them. Its fixed step advances critically damped smoothings of the negated (or, inverted, the plain)
// X and Y inputs scaled by their strengths, and drops the smoothed values: it moves and turns nothing.
// The angle settings, the offset limits and the base pose stored at the first frame are not used.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"

class ZIVOCounterMove : public engine::Behaviour {
  SKATE_TYPE(ZIVOCounterMove, engine::Behaviour)

 public:
  float counterStrengthX = 1;
  float smoothTimeX = 0.15f;  // s
  bool inverseX = false;
  float minOffsetX = -5;
  float maxOffsetX = 5;

  float counterStrengthY = 1;
  float smoothTimeY = 0.15f;  // s
  bool inverseY = false;
  float minOffsetY = -5;
  float maxOffsetY = 5;

  float counterStrengthAngle = 1;
  float smoothTimeAngle = 0.15f;  // s
  bool inverseAngle = false;
  float minAngle = -60;  // degrees
  float maxAngle = 60;   // degrees

  void setXChanged(float deltaX) { targetX = deltaX; }
  void setYChanged(float deltaY) { targetY = deltaY; }
  void setAngleChanged(float deltaAngle) { targetAngle = deltaAngle; }

  float inputX() const { return targetX; }
  float inputY() const { return targetY; }
  float inputAngle() const { return targetAngle; }
  float smoothVelocityX() const { return smoothVX; }
  float smoothVelocityY() const { return smoothVY; }
  float smoothVelocityAngle() const { return smoothVAngle; }

  static void Bind(engine::TypeBuilder<ZIVOCounterMove>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  float targetX = 0, targetY = 0, targetAngle = 0;     // the last inputs
  float smoothVX = 0, smoothVY = 0, smoothVAngle = 0;  // velocities of the smoothings
  engine::Vec3 basePosition{0.0f};
  engine::Quat baseRotation{1, 0, 0, 0};
};
