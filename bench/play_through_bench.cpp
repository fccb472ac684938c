// One level of the game as the main job plays it: "Bootstrap" into "MainGame", the level's load, the
// countdown and race, the result board and reward, the garage and the next level's announcement,
// with the outside services of the main job and the app's player at the controls. Frames of 1/60 s;
// sim_per_wall is simulated seconds per wall-clock second on one core (target: at least 300).

#include <benchmark/benchmark.h>

#include "app/main_job.h"
#include "bench_support.h"
#include "engine/core/world.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/services/scripted/scripted_services.h"
#include "engine/services/services.h"
#include "game/foundation/event_graph/event_manager.h"

static void BM_PlayThroughLevel(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);  // the bootstrap switches the log on
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  engine::DataFiles::Install();
  skate::app::RunOptions options;
  options.levels = 1;
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<bench::TempDataFolder>();  // every level is the first one
    EventManager::Clear();
    auto world = std::make_unique<engine::World>();
    engine::ScriptedServices::InstallFromAsset(*world, engine::ServiceScenario::kMainJobPath);
    engine::Services::Of(*world).RunBeforeFirstScene();
    state.ResumeTiming();
    const skate::app::PlayThroughResult r = skate::app::PlayThrough(*world, options, [](const std::string&) {});
    state.PauseTiming();
    if (r.exitCode != 0 || r.levelsCompleted != 1) {
      state.SkipWithError("the level was not played through");
      return;
    }
    simulated += r.simulatedSeconds;
    world.reset();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayThroughLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
