// Frame loop: one frame with many objects whose components have empty callbacks.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace {

class EmptyBehaviour : public engine::Behaviour {
  SKATE_TYPE(EmptyBehaviour, engine::Behaviour)
 protected:
  void OnUpdate() override {}
  void OnFixedStep() override {}
  void OnLateUpdate() override {}
};

}  // namespace

SKATE_REGISTER_TYPE(EmptyBehaviour)

static void BM_FrameLoop_1000Objects(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject& o = world.CreateObject("Object");
    for (int k = 0; k < 3; ++k) o.AddComponent<EmptyBehaviour>();
  }
  world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);  // one fixed step per frame
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop_1000Objects)->Unit(benchmark::kMicrosecond);
