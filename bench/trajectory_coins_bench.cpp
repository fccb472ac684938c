// Trajectory coin spawner: one whole run of the authored jump's "Both" spawner (the hidden racer
// copy's run-up and flight in fixed steps, then 40 coins dropped by their road rays and placed),
// reusing the coins of the run before. The frames a run takes are reported alongside.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "game/behaviours/slope_trajectory_spawner.h"

namespace {

// Steps frames of one fixed step until the spawner has nothing going; the number of frames.
int RunUntilIdle(engine::World& world, const SlopeTrajectorySpawner& spawner) {
  int frames = 0;
  do {
    world.Step(0.02f);
    ++frames;
  } while (spawner.IsBusy() && frames < 5000);
  return frames;
}

}  // namespace

static void BM_TrajectoryCoinRun(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  world.LoadScene("TrajectoryCoins");
  std::vector<SlopeTrajectorySpawner*> spawners = world.FindObjectsOfType<SlopeTrajectorySpawner>();
  SlopeTrajectorySpawner* both = nullptr;
  for (auto* s : spawners) {
    if (s->sceneObject().name() == "Coins Both") both = s;
    RunUntilIdle(world, *s);  // the first-frame runs of every lane
  }
  if (!both || both->SpawnedObjects().empty()) {
    state.SkipWithError("the jump scene placed no coins");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    both->PredictTrajectoryAndSpawn();
    frames = RunUntilIdle(world, *both);
  }
  state.counters["frames"] = frames;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(both->SpawnedObjects().size()));
}
BENCHMARK(BM_TrajectoryCoinRun)->Unit(benchmark::kMillisecond);
