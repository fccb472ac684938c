/*
 * Builds the garage scene for tests by loading the authored assets, creating the data center, the
 * loading screen and the layer, and connecting them with delegates. Control runs in a loop: a
 * screen raises a request, a provider method of the data center takes it, and the data center's
 * push carries the result back to the screen's update method. Place() has to come first, because
 * it sets the dc, loading and layer pointers that the other helpers read. The data center stays
 * inactive until the connections are made.
 */
#include "tests/game/presentation/garage/garage_scene.h"

#include <string>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "game/presentation/board_recyclable_scroller.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/garage/bt_upgrade_controller.h"
#include "game/presentation/garage/garage_charactor_controller.h"
#include "game/presentation/garage/garage_skateboard_controller.h"
#include "game/presentation/garage/ui_coin_controller.h"
#include "game/presentation/garage/ui_details_controller.h"
#include "game/presentation/garage/ui_upgrade_controller.h"

namespace skate::testing {
namespace {

using Request = engine::Delegate<void(engine::Component*, std::string)>;

// The position in this array becomes the board index in the data center, so index 1 is Neon
// Cruiser in the tests that select a board. Reordering it changes what they expect.
const char* const kBoards[] = {"boards/Board01_StreetClassic.json", "boards/Board02_NeonCruiser.json",
                               "boards/Board03_ThunderPro.json"};
// Order matters here too: the tests read list rows 0 to 3 as Kai, Mia, Leo and Zoe.
const char* const kCharactors[] = {"characters/Charactor00_Kai.json", "characters/Charactor01_Mia.json",
                                   "characters/Charactor02_Leo.json", "characters/Charactor03_Zoe.json"};

// A request answered by the data center's provider.
template <class Source>
void Answer(Source& request, RaceDataCenter* dc, void (RaceDataCenter::*provider)(engine::Component*, std::string)) {
  // The delegate carries the asking component and a string, so a provider needs exactly these two
  // parameters to be bound here.
  request.Subscribe(Request::Bind(dc, provider));
}

// A push of the data center delivered to a screen's method.
template <class Event, class Screen, class... A>
void Deliver(Event& push, Screen& screen, void (Screen::*method)(A...)) {
  using Handler = engine::Delegate<void(A...)>;
  // The push types do not share one subscription call. The choice is made at compile time from
  // whether Subscribe accepts the handler, and AddListener is used otherwise. The handler's
  // signature is deduced from the method, which is why callers cast overloaded methods to a single
  // signature first.
  if constexpr (requires { push.Subscribe(Handler::Bind(&screen, method)); })
    push.Subscribe(Handler::Bind(&screen, method));
  else
    push.AddListener(Handler::Bind(&screen, method));
}

}  // namespace

void GarageSceneTest::Place() {
  // Created inactive, so that the component is added, filled with assets and wired before its
  // object is switched on at the end of Place().
  engine::SceneObject& center = Make("RaceDataCenter");
  center.SetActive(false);
  dc = center.AddComponent<RaceDataCenter>();
  for (const char* path : kBoards) dc->boards.push_back(world().assets().Load<Board>(path));
  for (const char* path : kCharactors) dc->charactors.push_back(world().assets().Load<Charactor>(path));

  // The loading screen and the layer are instantiated before any wiring, because garage() and
  // Get() search below the layer that Layer() stores.
  auto* screen = world().assets().Load<engine::Template>("ui/LoadingScreen.json");
  loading = world().Instantiate(*screen).GetComponent<LoadingScreenController>();
  Layer();
  garage().raceDataCenter = dc;
  garage().loadingScreenController = loading;

  using Stats = void (ui_upgrade_controller::*)(std::shared_ptr<BoardUpgradeStats>, bool);
  // One upgrade row: its object name below UpgradeTab, the provider that answers it, and a pointer
  // to the data center member that pushes its result. The three rows share a controller type and
  // differ only in these values.
  struct Track {
    const char* row;
    void (RaceDataCenter::*provider)(engine::Component*, std::string);
    engine::Callback<std::shared_ptr<BoardUpgradeStats>, bool> RaceDataCenter::*push;
  };
  const Track tracks[] = {
      {"SpeedRow", &RaceDataCenter::updateBoardSpeedUpgradeStats, &RaceDataCenter::onBoardSpeedUpgradeChanged},
      {"AccRow", &RaceDataCenter::updateBoardAccUpgradeStats, &RaceDataCenter::onBoardAccUpgradeChanged},
      {"HandleRow", &RaceDataCenter::updateBoardHandleUpgradeStats, &RaceDataCenter::onBoardHandleUpgradeChanged},
  };
  for (const Track& t : tracks) {
    auto& row = Get<ui_upgrade_controller>(std::string("Garage/UpgradeTab/") + t.row);
    Answer(row.onRequestUpdateBoardDetails, dc, t.provider);
    // The member pointer is applied to dc, giving the data center's own callback object rather
    // than a copy, so the subscription lands on the event that is raised later.
    Deliver(dc->*t.push, row, static_cast<Stats>(&ui_upgrade_controller::UpdateStats));
  }

  auto& details = Get<ui_details_controller>("Garage/Details");
  Answer(details.onRequestUpdateBoardDetails, dc, &RaceDataCenter::UpdateBoardDetails);
  Deliver(dc->onBoardDetailsChanged, details,
          static_cast<void (ui_details_controller::*)(std::shared_ptr<BoardDetails>, bool)>(
              &ui_details_controller::UpdateStats));

  auto& coins = Get<ui_coin_controller>("Garage/TopBar/Coins");
  Answer(coins.onRequestUpdateCoin, dc, &RaceDataCenter::UpdateCoin);
  Deliver(dc->onCoinChanged, coins, static_cast<void (ui_coin_controller::*)(int)>(&ui_coin_controller::UpdateCoin));

  auto& boards = Get<BoardRecyclableScroller>("Garage/BoardTab/BoardList");
  Answer(boards.onRequestUpdateBoardsList, dc, &RaceDataCenter::updateBoardsList);
  Deliver(dc->onBoardsListChanged, boards,
          static_cast<void (BoardRecyclableScroller::*)(std::shared_ptr<BoardsData>, bool)>(
              &BoardRecyclableScroller::UpdateStats));

  // The character list's request is wired in the scene by name, as an editor-wired event is.
  auto& charactors = Get<CharactorRecyclableScroller>("Garage/CharactorTab/CharactorList");
  charactors.onRequestUpdateCharactorsList.AddPersistentListener(dc, "updateCharactorList");
  Deliver(dc->onCharactorsListChanged, charactors,
          static_cast<void (CharactorRecyclableScroller::*)(std::shared_ptr<CharactorRecyclableScroller::Data>, bool)>(
              &CharactorRecyclableScroller::UpdateStats));

  auto& board = Get<GarageSkateboardController>("Garage/Stage/BoardSlot");
  Answer(board.onRequestUpdateBoardPrefab, dc, &RaceDataCenter::updateBoardPrefab);
  Deliver(dc->onBoardPrefabChanged, board,
          static_cast<void (GarageSkateboardController::*)(engine::Template*, bool)>(
              &GarageSkateboardController::UpdateStats));
  auto& charactor = Get<GarageCharactorController>("Garage/Stage/CharactorSlot");
  // The method is named by a string that the compiler cannot check, so renaming it in the data
  // center means changing it here as well.
  charactor.onRequestUpdateCharactorPrefab.AddPersistentListener(dc, "updateCharactorPrefab");
  Deliver(dc->onCharactorPrefabChanged, charactor,
          static_cast<void (GarageCharactorController::*)(engine::Template*, bool)>(
              &GarageCharactorController::UpdateStats));

  dc->onBoardDataChanged.AddListener(engine::Delegate<void()>::Bind(&garage(), &garage_controller::onDataChanged));
  // Last on purpose: whatever the center raises once it is active finds its listeners in place.
  center.SetActive(true);
}

// Invokes the button's click event directly, without simulated pointer input. The frame afterwards
// lets work put off to the next frame happen, such as the garage's enable event.
void GarageSceneTest::OpenGarage() {
  Get<bt_upgrade_controller>("Lobby/UpgradeButton").btn_upgrade->onClick.Invoke();
  Frame();
}

}  // namespace skate::testing
