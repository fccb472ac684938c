#pragma once
// A level's trip: the roads in driving order. The trip merger joins them into the one track that
// racers follow; missing entries are skipped there.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class SplineRoad;

class SplineTrip : public engine::Component {
  SKATE_TYPE(SplineTrip, engine::Component)

 public:
  std::vector<engine::Ref<SplineRoad>> roads;
  // A progress value, 0 to 1, carried for the spline-following transform mover; the merger ignores it.
  float process = 0.0f;

  static void Bind(engine::TypeBuilder<SplineTrip>& t);
};

}  // namespace skate
