// Foundation managers: a frame of the culling and level-of-detail managers over many registered
// renderers and groups, a frame of many distance enablers (which check on a 0.1 s timer), and a
// parallel-for job against the same work on the main thread.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/job_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/optimization/auto_enable_by_distance.h"
#include "game/foundation/optimization/culling_manager.h"
#include "game/foundation/optimization/lod_manager.h"

namespace {

using namespace engine;

Camera& MainCamera(World& world) {
  SceneObject& o = world.CreateObject("Camera");
  o.setTag(Camera::kMainCameraTag);
  return *o.AddComponent<Camera>();
}

// Lays indices out in rows of 40, 5 apart in x and 10 apart in z. The integer division picks the
// row: 0 gives (-100, 0, -50) and 999 gives (95, 0, 190), so a camera at the origin has objects on
// all sides.
Vec3 GridPosition(int i) { return {static_cast<float>(i % 40 - 20) * 5, 0, static_cast<float>(i / 40 - 5) * 10}; }

// Turns the camera a little every frame, so that objects keep leaving and entering the view.
void Turn(Camera& cam, int frame) { cam.transform().setRotation(math::Euler(0, static_cast<float>(frame % 360), 0)); }

}  // namespace

// Setup stays outside the timed loop, but each iteration times the turn and the whole world step,
// not the manager alone.
static void BM_CullingManagerFrame_1000Renderers(benchmark::State& state) {
  LogCapture quiet;
  World world;
  Camera& cam = MainCamera(world);
  auto* culling = world.CreateObject("Culling").AddComponent<skate::CullingManager>();
  for (int i = 0; i < 1000; ++i) {
    auto* r = world.CreateObject("Prop").AddComponent<SkinnedMeshRenderer>();
    r->transform().setPosition(GridPosition(i));
    culling->Register(r);
  }
  int frame = 0;
  for (auto _ : state) {
    Turn(cam, ++frame);
    world.Step(1.0f / 60);
  }
  // Counts renderers rather than frames, so the reported rate is per renderer.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CullingManagerFrame_1000Renderers)->Unit(benchmark::kMicrosecond);

static void BM_LODManagerFrame_1000Groups(benchmark::State& state) {
  LogCapture quiet;
  World world;
  Camera& cam = MainCamera(world);
  auto* lod = world.CreateObject("LOD").AddComponent<skate::LODManager>();
  for (int i = 0; i < 1000; ++i) {
    auto* g = world.CreateObject("Tree").AddComponent<LODGroup>();
    // Four times the grid spacing, so x runs from -400 to 380 and z from -200 to 760.
    g->transform().setPosition(GridPosition(i) * 4.0f);
    g->lods.resize(3);
    g->lods[0].screenRelativeTransitionHeight = 0.6f;
    g->lods[1].screenRelativeTransitionHeight = 0.3f;
    g->lods[2].screenRelativeTransitionHeight = 0.1f;
    lod->Register(g);
  }
  int frame = 0;
  for (auto _ : state) {
    // Moves the camera one unit along z each frame, from -299 up to 299, then jumps back to -300.
    // Distances to the groups therefore change on every frame.
    cam.transform().setPosition({0, 0, static_cast<float>(++frame % 600) - 300});
    world.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LODManagerFrame_1000Groups)->Unit(benchmark::kMicrosecond);

static void BM_DistanceEnablersFrame_1000(benchmark::State& state) {
  LogCapture quiet;
  World world;
  Camera& cam = MainCamera(world);
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = world.CreateObject("Prop");
    o.transform().setPosition(GridPosition(i) * 15.0f);
    // The child is made before the enabler is added, so it is in place from the component's first
    // step.
    world.CreateObject("Visual", &o);
    o.AddComponent<skate::AutoEnableByDistance>();
  }
  int frame = 0;
  for (auto _ : state) {
    // Only the rotation changes, so distances to the props stay the same. With the 0.1 s timer and
    // 1/60 s frames, most frames carry no check, and the result averages both kinds.
    Turn(cam, ++frame);
    world.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DistanceEnablersFrame_1000)->Unit(benchmark::kMicrosecond);

namespace {
constexpr int kWork = 1 << 18;
// Each pass needs the result of the one before. Rounding aside, the result is sqrt(i * i + 16), so
// 3 gives 5.
float Heavy(int i) {
  float x = static_cast<float>(i);
  for (int k = 0; k < 16; ++k) x = std::sqrt(x * x + 1.0f);
  return x;
}
}  // namespace

static void BM_ParallelFor_256kItems(benchmark::State& state) {
  std::vector<float> out(kWork);
  for (auto _ : state) {
    // Each index writes only its own element, so the calls need no lock. Complete() must come
    // before the buffer is read or goes away, since the job holds it by reference.
    JobSystem::ScheduleParallelFor([&](int i) { out[static_cast<size_t>(i)] = Heavy(i); }, kWork, 4096).Complete();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kWork);
  state.counters["workers"] = JobSystem::workerCount();
}
// Wall-clock time is used because the main thread's CPU time would leave out work done on the
// workers.
BENCHMARK(BM_ParallelFor_256kItems)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The serial baseline: same function, item count and clock as the parallel run, so the two times
// compare directly.
static void BM_MainThreadFor_256kItems(benchmark::State& state) {
  std::vector<float> out(kWork);
  for (auto _ : state) {
    for (int i = 0; i < kWork; ++i) out[static_cast<size_t>(i)] = Heavy(i);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kWork);
}
BENCHMARK(BM_MainThreadFor_256kItems)->Unit(benchmark::kMicrosecond)->UseRealTime();
