// Opening the authored garage layer beside a race data center of 8 boards and 6 characters: the
// panels pull the selected board's details, its three upgrade tracks and the coins, redraw their
// star rows and bars, the open tab's list reloads its row views, and the tabs schedule their event.
// One run per tab (1 upgrades, 2 characters, 3 boards); closing the garage is not timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/reflect/asset_folder.h"
#include "game/presentation/board_recyclable_scroller.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/garage/ui_coin_controller.h"
#include "game/presentation/garage/ui_details_controller.h"
#include "game/presentation/garage/ui_tab_controller.h"
#include "game/presentation/garage/ui_upgrade_controller.h"
#include "game/race/race_data_center.h"

namespace {

using skate::RaceDataCenter;
using Request = engine::Delegate<void(engine::Component*, std::string)>;

// The garage layer and a data center whose assets are owned here, so that they outlive the world.
struct Garage {
  bench::TempDataFolder data;  // no saved game: the data center starts from the defaults
  std::vector<std::unique_ptr<skate::Board>> boards;
  std::vector<std::unique_ptr<skate::Charactor>> charactors;
  engine::World world;
  RaceDataCenter* dc = nullptr;
  engine::SceneObject* layer = nullptr;
  engine::SceneObject* wrapper = nullptr;

  Garage() {
    engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
    for (int i = 0; i < 8; ++i) {
      boards.push_back(std::make_unique<skate::Board>());
      skate::Board& b = *boards.back();
      b.name = "Board " + std::to_string(i);
      b.isUnlocked = i < 3;
      b.board_max_lvl = 5;
      b.board_cur_speed = 80 + i;
      b.board_cur_acc = 16;
      b.board_cur_handle = 6;
      b.board_upgrade_speed_value = b.board_upgrade_acc_value = b.board_upgrade_handle_value = 2;
      b.speed_max = b.acc_max = b.handle_max = 8;
      b.speed_upgrade_price = b.acc_upgrade_price = b.handle_upgrade_price = 100;
    }
    for (int i = 0; i < 6; ++i) {
      charactors.push_back(std::make_unique<skate::Charactor>());
      skate::Charactor& c = *charactors.back();
      c.isUnlocked = i == 0;
      c.isAds = i % 2 == 1;
      c.price = 500;
      c.max_ad_count = 3;
      c.clear_count = i % 3;
      c.max_clear_count = 2;
    }
    engine::SceneObject& center = world.CreateObject("RaceDataCenter");
    center.SetActive(false);
    dc = center.AddComponent<RaceDataCenter>();
    for (auto& b : boards) dc->boards.push_back(b.get());
    for (auto& c : charactors) dc->charactors.push_back(c.get());
    center.SetActive(true);

    layer = &world.Instantiate(*world.assets().Load<engine::Template>("ui/Garage.json"));
    wrapper = layer->Find("Garage");
    Route();
    world.Step(1.0f / 60);  // the data center's load
    world.Step(1.0f / 60);  // its lists
  }

  template <class T>
  T& Get(const char* path) {
    return *layer->Find(path)->GetComponent<T>();
  }

  // The panels' and lists' requests answered by the data center, as the main scene routes them.
  void Route() {
    Get<skate::ui_details_controller>("Garage/Details").onRequestUpdateBoardDetails +=
        Request::Bind(dc, &RaceDataCenter::UpdateBoardDetails);
    Get<skate::ui_upgrade_controller>("Garage/UpgradeTab/SpeedRow").onRequestUpdateBoardDetails +=
        Request::Bind(dc, &RaceDataCenter::updateBoardSpeedUpgradeStats);
    Get<skate::ui_upgrade_controller>("Garage/UpgradeTab/AccRow").onRequestUpdateBoardDetails +=
        Request::Bind(dc, &RaceDataCenter::updateBoardAccUpgradeStats);
    Get<skate::ui_upgrade_controller>("Garage/UpgradeTab/HandleRow").onRequestUpdateBoardDetails +=
        Request::Bind(dc, &RaceDataCenter::updateBoardHandleUpgradeStats);
    Get<skate::ui_coin_controller>("Garage/TopBar/Coins").onRequestUpdateCoin +=
        Request::Bind(dc, &RaceDataCenter::UpdateCoin);
    Get<skate::BoardRecyclableScroller>("Garage/BoardTab/BoardList").onRequestUpdateBoardsList +=
        Request::Bind(dc, &RaceDataCenter::updateBoardsList);
    Get<skate::CharactorRecyclableScroller>("Garage/CharactorTab/CharactorList")
        .onRequestUpdateCharactorsList.AddListener(Request::Bind(dc, &RaceDataCenter::updateCharactorList));
  }

  // The first opening on `tab` (the components' first frames), then closed again.
  void Prepare(int tab) {
    wrapper->SetActive(true);
    Get<skate::ui_tab_controller>("Garage/Tabs").SwitchTab(tab, true);
    world.Step(1.0f / 60);
    wrapper->SetActive(false);
  }
};

}  // namespace

static void BM_GarageOpen(benchmark::State& state) {
  bench::QuietLog quiet;
  Garage garage;
  garage.Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    garage.wrapper->SetActive(true);
    state.PauseTiming();
    garage.wrapper->SetActive(false);
    state.ResumeTiming();
  }
  auto& details = garage.Get<skate::ui_details_controller>("Garage/Details");
  if (!details.stats || details.stats->board_name != "Board 0") state.SkipWithError("the details were not pulled");
}
BENCHMARK(BM_GarageOpen)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
