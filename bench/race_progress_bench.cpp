// One race-progress report to the race data center that passes no milestone, as most of a race's
// reports do (target: under 50 ns): the running-race check, the single-precision percentage, the
// step past the last percentage seen.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/race/race_data_center.h"

static void BM_LevelProgressUpdate(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::SceneObject& o = world.CreateObject("RaceDataCenter");
  o.SetActive(false);
  auto* dc = o.AddComponent<skate::RaceDataCenter>();
  dc->enableSaveLoad = false;  // nothing read or written: the data folder is left alone
  o.SetActive(true);
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  int reports = 0;
  dc->onAnalytics_LevelProgress.AddListener([&reports](int, int, int) { ++reports; });
  dc->isStart = true;
  dc->isFinish = false;
  dc->nextMilestone = 40;
  for (auto _ : state) {
    dc->lastCheckedProgress = 30;
    dc->updateCurrentLevelProcess(0.315f);  // 31 %: a new percentage, short of the next milestone
    benchmark::DoNotOptimize(dc->lastCheckedProgress);
  }
  if (reports != 0 || dc->lastCheckedProgress != 31) state.SkipWithError("a milestone was reported");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelProgressUpdate);
