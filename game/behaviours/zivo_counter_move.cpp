/*
 * Runs two independent smoothings, one for X and one for Y, on each fixed step. The setters store
 * the latest input, and the step turns it into a goal through CounterGoal. What lasts from one
 * step to the next is the velocity of each smoothing, readable through its getter.
 */
#include "game/behaviours/zivo_counter_move.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace {
// With strength 2, an input of 3 gives a goal of -6, or 6 when inverse is set.
float CounterGoal(float input, float strength, bool inverse) { return (inverse ? input : -input) * strength; }
}  // namespace

void ZIVOCounterMove::OnStart() {
  basePosition = transform().localPosition();
  baseRotation = transform().localRotation();
}

void ZIVOCounterMove::OnFixedStep() {
  const float dt = engine::Time::deltaTime();
  // The current value is passed as 0 every time, so only smoothVX carries over; X and Y must keep
  // separate velocities.
  engine::math::SmoothDamp(0, CounterGoal(targetX, counterStrengthX, inverseX), smoothVX, smoothTimeX, dt);
  engine::math::SmoothDamp(0, CounterGoal(targetY, counterStrengthY, inverseY), smoothVY, smoothTimeY, dt);
}

void ZIVOCounterMove::Bind(engine::TypeBuilder<ZIVOCounterMove>& t) {
  t.Field("counterStrengthX", &ZIVOCounterMove::counterStrengthX).Header("Smooth Counter Settings - X");
  t.Field("smoothTimeX", &ZIVOCounterMove::smoothTimeX);
  t.Field("inverseX", &ZIVOCounterMove::inverseX);
  t.Field("minOffsetX", &ZIVOCounterMove::minOffsetX);
  t.Field("maxOffsetX", &ZIVOCounterMove::maxOffsetX);
  t.Field("counterStrengthY", &ZIVOCounterMove::counterStrengthY).Header("Smooth Counter Settings - Y");
  t.Field("smoothTimeY", &ZIVOCounterMove::smoothTimeY);
  t.Field("inverseY", &ZIVOCounterMove::inverseY);
  t.Field("minOffsetY", &ZIVOCounterMove::minOffsetY);
  t.Field("maxOffsetY", &ZIVOCounterMove::maxOffsetY);
  t.Field("counterStrengthAngle", &ZIVOCounterMove::counterStrengthAngle).Header("Smooth Counter Settings - Angle");
  t.Field("smoothTimeAngle", &ZIVOCounterMove::smoothTimeAngle);
  t.Field("inverseAngle", &ZIVOCounterMove::inverseAngle);
  t.Field("minAngle", &ZIVOCounterMove::minAngle);
  t.Field("maxAngle", &ZIVOCounterMove::maxAngle);
  // These setters replace the stored input rather than add to it: calls with 2 and then 3 leave 3.
  t.Method("setXChanged", &ZIVOCounterMove::setXChanged, {"deltaX"});
  t.Method("setYChanged", &ZIVOCounterMove::setYChanged, {"deltaY"});
  t.Method("setAngleChanged", &ZIVOCounterMove::setAngleChanged, {"deltaAngle"});
}

SKATE_REGISTER_TYPE(ZIVOCounterMove)
