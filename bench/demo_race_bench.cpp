// The demo race with eight racers (the scene's six and two more computer racers from the template),
// run headless as the main job runs it: frames of 1/60 s, the countdown, the whole lap and the coast
// after the line. Loading the scene is left out of the timing. sim_per_wall is simulated seconds
// per wall-clock second on one core.

#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "game/race/demo_race_director.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRaceSeconds = 90.0f;  // the countdown, the lap of about 34 s, the 10 s revives of knocked-off racers, the coast

// Loads the demo race and adds two computer racers ahead of its grid.
const skate::DemoRaceDirector* LoadRace8(engine::World& world) {
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  engine::DataFiles::Install();
  engine::Random::Shared().InitState(7);
  if (!world.LoadScene("DemoRace")) return nullptr;
  auto* track = world.FindObjectOfType<skate::SplineTripMerger>();
  auto* ai = world.assets().Load<engine::Template>("templates/RacerAI.json");
  if (!track || !ai) return nullptr;
  for (float x : {-1.5f, 1.5f}) {
    engine::SceneObject& racer = world.Instantiate(*ai, engine::Vec3(x, 0.05f, 20), engine::math::kIdentity);
    racer.GetComponent<skate::SplineTripProcessor>()->data = track;
  }
  return world.FindObjectOfType<skate::DemoRaceDirector>();
}

}  // namespace

static void BM_DemoRace8(benchmark::State& state) {
  engine::LogCapture quiet;
  double simulated = 0;
  size_t racers = 0;
  bool finished = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    const skate::DemoRaceDirector* race = LoadRace8(*world);
    if (!race) {
      state.SkipWithError("the demo race did not load");
      return;
    }
    state.ResumeTiming();
    for (float t = 0; t < kRaceSeconds; t += kFrame) world->Step(kFrame);
    state.PauseTiming();
    racers = race->racers().size();
    finished = finished && race->allFinished();
    world.reset();
    state.ResumeTiming();
    simulated += kRaceSeconds;
  }
  if (racers != 8) state.SkipWithError("the race did not have eight racers");
  if (!finished) state.SkipWithError("some racer did not finish");
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["racers"] = static_cast<double>(racers);
}
BENCHMARK(BM_DemoRace8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
