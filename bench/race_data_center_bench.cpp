// The race data center's first frame with a saved game of 8 boards and 6 characters: reading the
// document, restoring the copies and pushing the whole state to recording screens (board details,
// upgrade rows, player data, coins, settings, level and nitro).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/core/world.h"
#include "game/foundation/save/serializable_data.h"
#include "game/race/race_data_center.h"

namespace {

using skate::Board;
using skate::Charactor;
using skate::RaceDataCenter;

// The shared assets and a data folder holding the saved game of an earlier session.
struct SavedGame {
  bench::TempDataFolder data;
  std::vector<std::unique_ptr<Board>> boards;
  std::vector<std::unique_ptr<Charactor>> charactors;
  int pushes = 0;  // what the recording screens received

  SavedGame() {
    for (int i = 0; i < 8; ++i) {
      boards.push_back(std::make_unique<Board>());
      Board& b = *boards.back();
      b.name = "Board " + std::to_string(i);
      b.board_max_lvl = 5;
      b.board_cur_speed = 80 + i;
      b.board_cur_acc = 16;
      b.board_cur_handle = 6;
      b.speed_max = b.acc_max = b.handle_max = 6;
      b.speed_upgrade_price = b.acc_upgrade_price = b.handle_upgrade_price = 100;
    }
    for (int i = 0; i < 6; ++i) {
      charactors.push_back(std::make_unique<Charactor>());
      charactors.back()->clear_count = i % 3;
    }
    engine::World world;
    RaceDataCenter* dc = Start(world);
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    dc->coin = 450;
    dc->board_index = 3;
    for (auto& b : dc->boards) b->speed_current_rate = 2;
    dc->Save();
  }

  // A data center on a new object, with screens recording its pushes; its first frame is the next step.
  RaceDataCenter* Start(engine::World& world) {
    engine::SceneObject& o = world.CreateObject("RaceDataCenter");
    o.SetActive(false);
    auto* dc = o.AddComponent<RaceDataCenter>();
    for (auto& b : boards) dc->boards.push_back(b.get());
    for (auto& c : charactors) dc->charactors.push_back(c.get());
    dc->onBoardDetailsChanged.Subscribe([this](std::shared_ptr<skate::BoardDetails> d, bool) { pushes += d != nullptr; });
    dc->onBoardSpeedUpgradeChanged.Subscribe([this](std::shared_ptr<skate::BoardUpgradeStats>, bool) { ++pushes; });
    dc->onBoardAccUpgradeChanged.Subscribe([this](std::shared_ptr<skate::BoardUpgradeStats>, bool) { ++pushes; });
    dc->onBoardHandleUpgradeChanged.Subscribe([this](std::shared_ptr<skate::BoardUpgradeStats>, bool) { ++pushes; });
    dc->onPlayerDataChanged.Subscribe([this](RaceDataCenter::DataPtr d, bool) { pushes += d != nullptr; });
    dc->onCoinChanged.Subscribe([this](int) { ++pushes; });
    dc->onSettingsChanged.AddListener([this](RaceDataCenter::DataPtr, bool) { ++pushes; });
    dc->onLevelChanged.AddListener([this](RaceDataCenter::DataPtr, bool) { ++pushes; });
    dc->onNitroDataChanged.AddListener([this](RaceDataCenter::DataPtr, bool) { ++pushes; });
    o.SetActive(true);
    return dc;
  }
};

}  // namespace

static void BM_RaceDataCenterLoad(benchmark::State& state) {
  bench::QuietLog quiet;
  SavedGame game;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    RaceDataCenter* dc = game.Start(*world);
    dc->enableSaveLoad = true;
    state.ResumeTiming();
    world->Step(1.0f / 60);  // the first frame: the load and every push
    state.PauseTiming();
    if (dc->coin != 450 || dc->current_board.get() != dc->boards[3].get())
      state.SkipWithError("the saved game did not come back");
    dc->enableSaveLoad = false;  // no save as the world ends
    world.reset();
    state.ResumeTiming();
  }
  state.counters["pushes_per_load"] = benchmark::Counter(game.pushes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceDataCenterLoad)->Unit(benchmark::kMicrosecond);
