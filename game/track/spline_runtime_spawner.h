#pragma once
// Sits beside the spline library's object placer and, shortly after the scene starts, has it lay its
// objects out again: with a new seed when `randomizeOnStart` is set, so that the props differ from
// play to play. Without a placer on its object it removes itself.

#include "engine/core/behaviour.h"
#include "engine/routine/routine.h"
#include "engine/spline/spline_object_placer.h"

namespace skate {

class SplineRuntimeSpawner : public engine::Behaviour {
  SKATE_TYPE(SplineRuntimeSpawner, engine::Behaviour)

 public:
  static constexpr float kRebuildDelay = 0.1f;  // seconds of scaled time after the first frame

  engine::Ref<engine::SplineObjectPlacer> splineInstantiate;  // the placer on this object
  bool randomizeOnStart = true;  // a new seed before the rebuild

  static void Bind(engine::TypeBuilder<SplineRuntimeSpawner>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Routine RebuildSpline();
};

}  // namespace skate
