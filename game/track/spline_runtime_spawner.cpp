/*
 * Runs a delayed routine that clears an object placer and makes it lay its objects out again. The
 * placer is looked up on creation, and the routine starts only if one was found. It can draw a new
 * seed first, then clears, and switches the placer off and on with a frame between the steps.
 */
#include "game/track/spline_runtime_spawner.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Log;

void SplineRuntimeSpawner::OnCreate() {
  splineInstantiate = GetComponent<engine::SplineObjectPlacer>();
  if (!splineInstantiate) world().Destroy(this);
}

void SplineRuntimeSpawner::OnStart() {
  if (splineInstantiate) StartRoutine(RebuildSpline());
}

engine::Routine SplineRuntimeSpawner::RebuildSpline() {
  co_await engine::Seconds(kRebuildDelay);
  // The placer may disappear during a wait, so the reference is tested again after each one.
  if (!splineInstantiate) co_return;
  if (randomizeOnStart) {
    splineInstantiate->Randomize();
    Log::Info("[SplineRuntimeSpawner] Randomized " + sceneObject().name(), this);
  }
  splineInstantiate->Clear();
  co_await engine::NextFrame();
  if (!splineInstantiate) co_return;
  splineInstantiate->setEnabled(false);
  co_await engine::NextFrame();
  if (!splineInstantiate) co_return;
  // Switching the placer on again lays its objects out anew.
  splineInstantiate->setEnabled(true);
  Log::Info("[SplineRuntimeSpawner] Rebuilt on " + sceneObject().name(), this);
}

void SplineRuntimeSpawner::Bind(engine::TypeBuilder<SplineRuntimeSpawner>& t) {
  t.Field("splineInstantiate", &SplineRuntimeSpawner::splineInstantiate);
  t.Field("randomizeOnStart", &SplineRuntimeSpawner::randomizeOnStart).Header("Random Settings");
}

SKATE_REGISTER_TYPE(SplineRuntimeSpawner)

}  // namespace skate
