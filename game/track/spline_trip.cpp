/*
 * Registers the trip for reflection: its road list, and a progress value given a range of 0 to 1.
 */
#include "game/track/spline_trip.h"

#include "engine/reflect/type_builder.h"
#include "game/track/spline_road.h"

namespace skate {

void SplineTrip::Bind(engine::TypeBuilder<SplineTrip>& t) {
  t.Field("roads", &SplineTrip::roads).Header("Trip Data");
  t.Field("process", &SplineTrip::process).Header("Process").Range(0.0f, 1.0f);
}

SKATE_REGISTER_TYPE(SplineTrip)

}  // namespace skate
