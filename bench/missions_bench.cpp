// Daily missions at start-up: reading the stored state from the local key-value store, parsing and
// checking it against the authored mission data, and the controller's end-of-frame replay (one frame
// of a world holding the controller and the routine host). The replay's write-back belongs to the
// storage's save, which is the key-value store's own cost, so no storage listens here.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/storage/local_storage.h"
#include "game/presentation/missions/daily_mission_controller.h"
#include "game/presentation/missions/daily_mission_save_manager.h"
#include "game/presentation/missions/mission_state_json.h"

namespace {

using skate::DailyMissionController;
using skate::MissionSetRuntime;
using skate::MissionStateJson;

struct MissionBenchGame {
  bench::TempDataFolder data;  // before the world, so that it outlives it
  engine::World world;
  DailyMissionController* controller = nullptr;

  MissionBenchGame() {
    engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
    engine::SceneObject& o = world.CreateObject("DailyMissionController");
    o.SetActive(false);
    controller = o.AddComponent<DailyMissionController>();
    controller->data = world.assets().Load<skate::DailyMissionData>("missions/DailyMissionData.json");
    controller->startLocked = false;
    o.SetActive(true);
    controller->LoadState(nullptr);
    world.Step(1.0f / 60);
    // Mid-set: the first sub-mission claimed, the second ready to claim.
    MissionSetRuntime stored = *controller->State();
    stored.subs[0].currentCount = stored.subs[0].targetCount;
    stored.subs[0].isCompleted = stored.subs[0].isClaimed = true;
    stored.subs[1].currentCount = stored.subs[1].targetCount;
    stored.subs[1].isCompleted = true;
    engine::LocalStorage::SetString(skate::DailyMissionSaveManager::KEY_STATE, MissionStateJson::Write(stored));
  }
};

}  // namespace

static void BM_MissionStateLoad(benchmark::State& state) {
  engine::LogCapture quiet;
  MissionBenchGame game;
  int replays = 0;
  game.controller->onSubReadyToClaim.AddListener([&] { ++replays; });
  for (auto _ : state) {
    std::string text = engine::LocalStorage::GetString(skate::DailyMissionSaveManager::KEY_STATE);
    game.controller->LoadState(std::make_shared<MissionSetRuntime>(MissionStateJson::Read(text)));
    game.world.Step(1.0f / 60);
  }
  if (replays != static_cast<int>(state.iterations()) || !quiet.entries().empty())
    state.SkipWithError("the stored state was not adopted and replayed as it stands");
}
BENCHMARK(BM_MissionStateLoad)->Unit(benchmark::kMicrosecond);
