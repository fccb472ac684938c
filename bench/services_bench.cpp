// Outside services: the per-frame cost of the service pump when nothing is pending, the common case
// of every frame (target: under 300 ns).

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/services/scripted/scripted_services.h"
#include "engine/services/services.h"

// One frame's pump of all services and the main-thread queue, with the main job's scripted services
// installed and started (SDK ready, store started, fetch done) and nothing left to answer.
static void BM_ServicesPumpIdle(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  engine::DataFiles::Install();
  engine::World world;
  engine::ScriptedServices* s = engine::ScriptedServices::InstallFromAsset(world, engine::ServiceScenario::kMainJobPath);
  if (!s) {
    state.SkipWithError("services/local.json did not load");
    return;
  }
  s->ads().Initialize();
  s->remoteConfig().FetchAsync(0, [](engine::FetchStatus) {});
  world.Run(3.0f, 1.0f / 60.0f);
  engine::Services& services = engine::Services::Of(world);
  if (!services.answers().empty() || !services.mainThread().empty()) {
    state.SkipWithError("answers still pending");
    return;
  }
  for (auto _ : state) services.Pump();
}
BENCHMARK(BM_ServicesPumpIdle);
