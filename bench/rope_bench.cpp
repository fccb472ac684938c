// Ropes: one frame of a default rope bridge (35 points, pinned start, free end): its fixed step of one
// integration sweep and 50 constraint sweeps, and its line drawing.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/zivo_rope_bridge.h"

static void BM_RopeBridgeFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::SceneObject& anchor = world.CreateObject("Anchor");
  engine::SceneObject& o = world.CreateObject("Bridge");
  o.SetActive(false);
  o.AddComponent<engine::LineRenderer>();
  auto* bridge = o.AddComponent<ZIVORopeBridge>();
  bridge->StartPoint = &anchor.transform();
  o.SetActive(true);
  world.Step(0.02f);  // set-up

  float x = 0;
  for (auto _ : state) {
    x = x > 1 ? 0 : x + 0.01f;  // a swinging anchor keeps the constraints busy
    anchor.transform().setPosition(engine::Vec3(x, 0, 0));
    world.Step(0.02f);  // one fixed step and one frame
    benchmark::DoNotOptimize(bridge->points().back().posNow);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RopeBridgeFrame)->Unit(benchmark::kMicrosecond);
