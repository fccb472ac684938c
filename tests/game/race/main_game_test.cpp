// The authored game: every file of the asset folder and every scene loads without a warning, and
// "MainGame" keeps the authoring rules the game relies on: boards and characters in their saved
// order, levels named after their number, one "Player" among uniquely named racers whose collider
// the finish zone sees, coins that only the player takes, the loader waiting to be told, and no bus
// key past nine subscribers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/assets.h"
#include "engine/core/clock.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/reflect/asset_folder.h"
#include "engine/render/screen.h"
#include "engine/services/scripted/scripted_services.h"
#include "engine/services/services.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/behaviours/zivo_trigger_zone.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/presentation/board.h"
#include "game/presentation/board_cell.h"
#include "game/presentation/charactor.h"
#include "game/presentation/charactor_cell.h"
#include "game/presentation/garage/garage_skateboard_controller.h"
#include "game/presentation/garage/ui_tab_controller.h"
#include "game/presentation/missions/daily_mission_controller.h"
#include "game/presentation/missions/gameplay_event_bus.h"
#include "game/presentation/unlock_booster_controller.h"
#include "game/presentation/unlock_charactor_ui_controller.h"
#include "game/presentation/you_earned_controller.h"
#include "game/race/finish.h"
#include "game/race/level_finish_trigger.h"
#include "game/race/demos/runner/coin_consumer.h"
#include "game/race/level_manager.h"
#include "game/race/race_data_center.h"
#include "game/race/racer.h"
#include "game/race/runtime_level_loader.h"
#include "game/services/max_instances.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

namespace fs = std::filesystem;

std::string Problems(const engine::LogCapture& log) {
  std::string text;
  for (const engine::LogEntry& e : log.entries())
    if (e.level == engine::LogLevel::Warning || e.level == engine::LogLevel::Error) text += "\n  " + e.text;
  return text;
}

class AuthoredGameTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::DataFolder::Set(data.path().string());
    engine::Clock::SetFixed(*engine::DateTime::Parse("2025-03-01 09:00:00", "yyyy-MM-dd HH:mm:ss"));
  }
  // A fresh world with the main job's outside services, as the app starts it.
  void FreshWorld() {
    world_.reset();
    EventManager::Clear();
    world_ = std::make_unique<engine::World>();
    engine::ScriptedServices::InstallFromAsset(world(), engine::ServiceScenario::kMainJobPath);
    engine::Services::Of(world()).RunBeforeFirstScene();
    log.Clear();
  }
  // "MainGame" on an upright phone's screen, with its first level placed and the loading screen gone.
  RaceDataCenter* PlayMainGame() {
    engine::Screen::SetResolution(1080, 1920);
    FreshWorld();
    if (!world().LoadScene("MainGame")) return nullptr;
    for (int i = 0; i < 300 && world().FindObjectsOfType<Racer>().empty(); ++i) Frames(1);
    Frames(180);
    return world().FindObjectOfType<RaceDataCenter>();
  }
  // A fresh "MainGame" whose first race has started; none when it did not.
  RaceDataCenter* RacingMainGame() {
    FreshWorld();
    if (!world().LoadScene("MainGame")) return nullptr;
    RaceDataCenter* dc = world().FindObjectOfType<RaceDataCenter>();
    for (int i = 0; dc && i < 600 && !dc->isStart; ++i) Frames(1);
    return dc && dc->isStart ? dc : nullptr;
  }
  Racer* PlayerRacer() {
    for (Racer* r : world().FindObjectsOfType<Racer>())
      if (r->RacerObjectName() == "Player") return r;
    return nullptr;
  }
  // The shown row of a garage list for that index.
  template <class Row>
  Row* GarageRow(int index) {
    for (Row* r : world().FindObjectsOfType<Row>())
      if (r->isActiveAndEnabled() && r->cellIndex() == index) return r;
    return nullptr;
  }
  TempDataFolder data;
};

// A finger's tap on the centre of the button ; false when it is not on screen.
bool Tap(const engine::SceneObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  const auto* button = o->GetComponent<engine::Button>();
  const auto* rect = o->GetComponent<engine::RectTransform>();
  if (!button || !button->interactable() || !rect) return false;
  const auto corners = rect->GetWorldCorners();
  const engine::Vec2 at((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  engine::Input::TouchDown(1, at);
  engine::Input::TouchUp(1, at);
  return true;
}

TEST_F(AuthoredGameTest, EveryAssetAndSceneLoadsWithoutAWarning) {
  const fs::path root = engine::AssetFolder::Path();
  std::vector<std::string> scenes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    if (rel.rfind("scenes/", 0) == 0) {
      scenes.push_back(entry.path().stem().string());
      continue;
    }
    log.Clear();
    EXPECT_NE(world().assets().Load(rel), nullptr) << rel;
    EXPECT_EQ(Problems(log), "") << rel;
  }
  for (const std::string& scene : scenes) {
    FreshWorld();
    EXPECT_TRUE(world().LoadScene(scene)) << scene;
    EXPECT_EQ(Problems(log), "") << scene;
  }
}

TEST_F(AuthoredGameTest, MainGameKeepsTheAuthoringRulesTheGameReliesOn) {
  FreshWorld();
  ASSERT_TRUE(world().LoadScene("MainGame"));

  // Saves match boards and characters by position (the data center holds private copies).
  auto source = [](const engine::Object& copy) {
    const std::string& n = copy.name();
    return n.size() > 7 && n.ends_with("(Clone)") ? n.substr(0, n.size() - 7) : n;
  };
  const RaceDataCenter* dc = world().FindObjectOfType<RaceDataCenter>();
  ASSERT_NE(dc, nullptr);
  std::vector<std::string> boards, characters;
  for (const auto& b : dc->boards) boards.push_back(b ? source(*b) : "(none)");
  for (const auto& c : dc->charactors) characters.push_back(c ? source(*c) : "(none)");
  EXPECT_EQ(boards, (std::vector<std::string>{"Board01_StreetClassic", "Board02_NeonCruiser", "Board03_ThunderPro"}));
  EXPECT_EQ(characters, (std::vector<std::string>{"Charactor00_Kai", "Charactor01_Mia", "Charactor02_Leo",
                                                   "Charactor03_Zoe"}));

  // Levels named "Level_" and their number, a pool for the levels past them.
  const LevelManager* levels = world().FindObjectOfType<LevelManager>();
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->levels.size(), 5u);
  for (const LevelManager::Level& l : levels->levels) {
    ASSERT_TRUE(l.config);
    EXPECT_EQ(l.config->name(), fmt::format("Level_{}", l.levelIndex));
    EXPECT_EQ(LevelManager::GetLevelDisplayOrigin(l.config.get()), l.levelIndex);
  }
  EXPECT_FALSE(levels->level_configs.empty());

  // The loader waits for the level manager's announcement.
  const RuntimeLevelLoader* loader = world().FindObjectOfType<RuntimeLevelLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->loadOnStart);
  EXPECT_EQ(loader->batchSize, 5);

  for (int i = 0; i < 300 && world().FindObjectsOfType<Racer>().empty(); ++i) Frames(1);
  Frames(120);
  // Running it logs no error (the outside services' start-up logs warnings of its own).
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << Problems(log);

  // One "Player", AI racers named apart, every racer's collider on its root in a layer the finish
  // zone takes.
  const LevelFinishTrigger* line = world().FindObjectOfType<LevelFinishTrigger>();
  ASSERT_NE(line, nullptr);
  const auto* zone = line->GetComponent<ZIVOTriggerZone>();
  ASSERT_NE(zone, nullptr);
  engine::SceneObject* grid = RuntimeLevelLoader::FindInstanceByName(loader->AllInstances(), "Racers");
  ASSERT_NE(grid, nullptr);
  // The coins the level's spawners laid are taken by the player alone: not by the computer racers,
  // nor by the riders the spawners try the jumps with.
  for (int i = 0; i < 600 && world().FindObjectsOfType<CoinConsumer>().empty(); ++i) Frames(10);
  const std::vector<CoinConsumer*> coins = world().FindObjectsOfType<CoinConsumer>();
  ASSERT_FALSE(coins.empty());
  const auto* coinZone = coins.front()->GetComponent<ZIVOTriggerZone>();
  ASSERT_NE(coinZone, nullptr);
  const auto* trialRider = dynamic_cast<engine::Template*>(world().assets().Load("templates/CoinTrialRider.json"));
  ASSERT_NE(trialRider, nullptr);
  EXPECT_FALSE(coinZone->triggerLayers.Contains(trialRider->root().layer()));
  std::multiset<std::string> names;
  for (Racer* r : grid->GetComponentsInChildren<Racer>()) {
    const engine::SceneObject& root = *r->sceneObject().parent();
    names.insert(root.name());
    const auto* collider = root.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << root.name();
    EXPECT_TRUE(zone->triggerLayers.Contains(root.layer())) << root.name();
    EXPECT_EQ(coinZone->triggerLayers.Contains(root.layer()), root.name() == "Player") << root.name();
  }
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(names.count("Player"), 1u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

  // Every placed rotation is a rotation.
  for (const LevelManager::Level& l : levels->levels)
    for (const LevelConfigSO::LevelEntity& e : l.config->entities)
      EXPECT_NEAR(glm::length(glm::vec4(e.rotation.x, e.rotation.y, e.rotation.z, e.rotation.w)), 1.0f, 1e-3f)
          << l.config->name() << " " << e.name;

  // A tenth subscriber would spread a key's delivery over frames (the bus counts a do-nothing one).
  for (const std::string& key : EventManager::EventNames())
    EXPECT_LE(EventManager::GetSubscriberCount(key) - 1, 9) << key;

  // A purchase is answered inside its raise: the coins taken and the character unlocked are one step,
  // with no frame in between in which the game could stop holding the spent coins' goods.
  const auto& answers = dc->onBuyToUnlockCharactorTrigger.persistent();
  EXPECT_TRUE(std::ranges::any_of(answers, [&](const engine::PersistentListener& l) {
    return l.enabled && l.target.get() == dc && l.method == "OnBuyToUnlockCharactorDone";
  }));
}

TEST_F(AuthoredGameTest, UpgradingTheFirstBoardFullyUnlocksAndSelectsTheNextOne) {
  RaceDataCenter* dc = PlayMainGame();
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(dc->boards.size(), 3u);
  Board& first = *dc->boards[0];
  ASSERT_FALSE(first.isDone());
  EXPECT_EQ(dc->last_board_unlock_index, 0);
  dc->setCoin(1000000);
  for (int i = 0; i < first.speed_max; ++i) dc->UpgradeSpeed();
  for (int i = 0; i < first.acc_max; ++i) dc->UpgradeAcc();
  for (int i = 0; i < first.handle_max; ++i) dc->UpgradeHandle();
  ASSERT_TRUE(first.isDone());
  EXPECT_EQ(dc->last_board_unlock_index, 1);
  EXPECT_EQ(dc->board_index, 1);
  EXPECT_TRUE(dc->boards[1]->isUnlocked);
  EXPECT_FALSE(dc->boards[2]->isUnlocked);

  // The garage's board list shows it so, and a tap on the first board's row takes it back, with its
  // model on the stage.
  ASSERT_TRUE(Tap(world().FindObject("GarageLayer/Lobby/ShopButton")));
  Frames(2);
  ASSERT_TRUE(Tap(world().FindObject("GarageLayer/Garage/Tabs/Tab3")));
  Frames(2);
  board_cell* rows[3] = {GarageRow<board_cell>(0), GarageRow<board_cell>(1), GarageRow<board_cell>(2)};
  for (board_cell* row : rows) ASSERT_NE(row, nullptr);
  EXPECT_TRUE(rows[1]->sceneObject().Find("Checked")->activeSelf());
  EXPECT_FALSE(rows[0]->sceneObject().Find("Checked")->activeSelf());
  EXPECT_TRUE(rows[2]->locked->activeSelf());
  EXPECT_FALSE(rows[2]->unlocked->activeSelf());
  ASSERT_TRUE(Tap(rows[0]->bt_button ? &rows[0]->bt_button->sceneObject() : nullptr));
  Frames(2);
  EXPECT_EQ(dc->board_index, 0);
  const auto* stage = world().FindObjectOfType<GarageSkateboardController>();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->board_prefab.get(), dc->boards[0]->board_prefab.get());
}

// What the daily missions count reaches their bus from the scene's own events: a push of another
// racer by the player, a board step bought, the coins the result board pays and the player's win.
TEST_F(AuthoredGameTest, WhatThePlayerDoesInTheRaceReachesTheDailyMissionsBus) {
  RaceDataCenter* dc = RacingMainGame();
  ASSERT_NE(dc, nullptr);
  GameplayEventBus* bus = GameplayEventBus::Instance();
  ASSERT_NE(bus, nullptr);
  std::vector<std::string> heard;
  bus->OnCoinsEarned.Subscribe(engine::Callback<int>::Handler([&](int n) { heard.push_back(fmt::format("coins {}", n)); }));
  bus->OnBoardUpgraded.Subscribe(engine::Delegate<void()>([&] { heard.push_back("board upgraded"); }));
  bus->OnPlayerHit.Subscribe(engine::Delegate<void()>([&] { heard.push_back("player hit"); }));
  bus->OnLevelCleared.Subscribe(engine::Delegate<void()>([&] { heard.push_back("level cleared"); }));
  Racer* player = PlayerRacer();
  ASSERT_TRUE(player && player->finish);
  auto* earned = world().FindObjectOfType<you_earned_controller>(true);
  ASSERT_NE(earned, nullptr);

  struct Happening {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> heard;
  };
  const std::vector<Happening> happenings = {
      {"the player's push", [] { EventManager::TriggerEvent("PlayerPush", {}); }, {"player hit"}},
      {"a step bought in the garage",
       [&] {
         dc->setCoin(1000);
         dc->UpgradeAcc();
       },
       {"board upgraded"}},
      {"a chunk paid by the result board", [&] { earned->_takeReward.Invoke(5); }, {"coins 5"}},
      {"the player's finish", [&] { player->finish->StartFinish(); }, {"level cleared"}},
  };
  for (const Happening& h : happenings) {
    SCOPED_TRACE(h.name);
    heard.clear();
    h.act();
    Frames(2);
    EXPECT_EQ(heard, h.heard);
  }
  EXPECT_EQ(dc->coin, 1000 - dc->boards[0]->acc_upgrade_price + 5);  // the chunk was paid as well
}

TEST_F(AuthoredGameTest, ACharacterBoughtWithCoinsInTheGarageIsUnlockedSelectedAndSaved) {
  RaceDataCenter* dc = PlayMainGame();
  ASSERT_NE(dc, nullptr);
  constexpr int kMia = 1;  // sold for coins, no clears needed
  const int price = dc->charactors[kMia]->price;
  ASSERT_GT(price, 0);
  ASSERT_FALSE(dc->charactors[kMia]->isUnlocked);
  dc->setCoin(price + 20);

  // The shop button opens the garage on its characters; the list fills from the data center.
  ASSERT_TRUE(Tap(world().FindObject("GarageLayer/Lobby/ShopButton")));
  Frames(3);
  charactor_cell* row = GarageRow<charactor_cell>(kMia);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Tap(row->sceneObject().Find("Coin")));
  Frames(2);

  EXPECT_TRUE(dc->charactors[kMia]->isUnlocked);
  EXPECT_EQ(dc->charactor_index, kMia);
  EXPECT_EQ(dc->coin, 20);
  ASSERT_TRUE(row->obj_unlock);
  EXPECT_TRUE(row->obj_unlock->activeSelf());  // the row shows the character owned

  // A row's tap selects its character.
  for (int pick : {0, kMia}) {
    ASSERT_NE(GarageRow<charactor_cell>(pick), nullptr);
    ASSERT_TRUE(Tap(GarageRow<charactor_cell>(pick)->sceneObject().Find("Select")));
    Frames(2);
    EXPECT_EQ(dc->charactor_index, pick);
  }

  // The next start finds it bought and chosen.
  FreshWorld();
  ASSERT_TRUE(world().LoadScene("MainGame"));
  Frames(30);
  dc = world().FindObjectOfType<RaceDataCenter>();
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(dc->charactors[kMia]->isUnlocked);
  EXPECT_EQ(dc->charactor_index, kMia);
  EXPECT_EQ(dc->coin, 20);
}

// Each rewarded placement other than the wheel's, asked for the way its screen asks and answered
// after the local ad service has shown the ad: the reward lands where it belongs, and the ad counts
// as one watched in the race.
TEST_F(AuthoredGameTest, EachRewardedPlacementPaysItsRewardAndCountsForTheRace) {
  static constexpr int kLeo = 2, kZoe = 3;  // unlocked by three ads; unlocked after three clears
  // The screen's root, then the object below it, shown or not.
  auto find = [&](const std::string& path) -> engine::SceneObject* {
    const size_t slash = path.find('/');
    const auto roots = world().FindObjectsByName(path.substr(0, slash), true);
    if (roots.empty()) return nullptr;
    return slash == std::string::npos ? roots.front() : roots.front()->Find(path.substr(slash + 1));
  };
  auto click = [](engine::SceneObject* o) {
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  };
  auto press = [&](const std::string& path) {
    SCOPED_TRACE(path);
    click(find(path));
  };
  struct Placement {
    const char* name;
    std::function<void(RaceDataCenter&)> ask;
    std::function<void(const RaceDataCenter&)> check;
  };
  const std::vector<Placement> placements = {
      {"two nitro charges from the nitro button",
       [&](RaceDataCenter&) { press("RaceScreen/NitroButton/Button/WatchAds"); },
       [](const RaceDataCenter& dc) { EXPECT_EQ(dc.nitro_count, 2); }},
      {"the coin gift offered when coins run short",
       [&](RaceDataCenter& dc) {
         dc.buyToUnlockCharactor(1);  // 0 coins
         ASSERT_TRUE(find("ResultLayer/GetCoin")->activeSelf());
         press("ResultLayer/GetCoin/Watch");
       },
       [](const RaceDataCenter& dc) { EXPECT_EQ(dc.coin, 200); }},
      {"an ad towards a character in the garage's list",
       [&](RaceDataCenter&) {
         press("GarageLayer/Lobby/ShopButton");
         Frames(3);
         for (charactor_cell* c : world().FindObjectsOfType<charactor_cell>())
           if (c->isActiveAndEnabled() && c->cellIndex() == kLeo) click(c->sceneObject().Find("Ads"));
       },
       [](const RaceDataCenter& dc) { EXPECT_EQ(dc.charactors[kLeo]->ad_count, 1); }},
      {"the unlock dialog's ad",
       [&](RaceDataCenter& dc) {
         auto* meter = world().FindObjectOfType<UnlockCharactorUIController>(true);
         ASSERT_NE(meter, nullptr);
         meter->current_need_to_unlock_charactor = dc.charactors[kZoe].get();  // as the result board hands it
         meter->current_need_to_unlock_charactor_index = kZoe;
         press("ResultLayer/UnlockDialog/Dialog/Unlock");
       },
       [](const RaceDataCenter& dc) {
         EXPECT_TRUE(dc.charactors[kZoe]->isUnlocked);
         EXPECT_EQ(dc.charactor_index, kZoe);
       }},
      {"the last clear's ad on the unlock meter",
       [&](RaceDataCenter&) { press("ResultLayer/Leaderboard/Panel/UnlockMeter/LastClear"); },
       [](const RaceDataCenter& dc) {
         EXPECT_EQ(dc.charactors[kZoe]->clear_count, dc.charactors[kZoe]->max_clear_count - 1);
       }},
      {"the next mission set's ad",
       [&](RaceDataCenter&) {
         auto* missions = world().FindObjectOfType<DailyMissionController>();
         ASSERT_NE(missions, nullptr);
         missions->Unlock();  // the missions open after the first levels
         missions->Test_ClaimAllSubsAndMain();
         ASSERT_TRUE(missions->IsWaitingForAds());
         find("DailyMissionScreen")->SetActive(true);  // opened by the player
         Frames(1);
         ASSERT_TRUE(find("DailyMissionScreen/Panel/AdsPanel")->activeInHierarchy());
         press("DailyMissionScreen/Panel/AdsPanel/WatchAdsButton");
       },
       [&](const RaceDataCenter&) {
         EXPECT_FALSE(world().FindObjectOfType<DailyMissionController>()->IsWaitingForAds());
       }},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    RaceDataCenter* dc = RacingMainGame();
    ASSERT_NE(dc, nullptr);
    Frames(3 * 60);  // and the first rewarded ad has loaded
    p.ask(*dc);
    Frames(15 * 60);  // the ad is shown, watched and closed; coins fly in
    p.check(*dc);
    EXPECT_EQ(dc->rewardCountInLevel, 1);
  }
}

// The missions' button of the lobby shows once the missions are unlocked; it opens their screen,
// whose claims pay each coin reward into the player's coins (a booster reward pays none, also where
// an earlier set had a coin reward in its place), and whose close button hides it again. The coins
// are kept for the next start.
TEST_F(AuthoredGameTest, TheMissionsOpenFromTheLobbyAndTheirClaimedCoinRewardsArePaidAndSaved) {
  RaceDataCenter* dc = PlayMainGame();
  ASSERT_NE(dc, nullptr);
  auto* missions = world().FindObjectOfType<DailyMissionController>();
  ASSERT_NE(missions, nullptr);
  auto missionsButton = [&]() -> engine::SceneObject* {
    engine::SceneObject* lobby = world().FindObject("GarageLayer/Lobby");
    return lobby ? lobby->Find("MissionsButton") : nullptr;
  };
  engine::SceneObject* button = missionsButton();
  ASSERT_NE(button, nullptr);
  engine::SceneObject* screen = world().FindObjectsByName("DailyMissionScreen", true).front();
  EXPECT_FALSE(button->activeInHierarchy());  // locked until the fourth level
  missions->Unlock();  // as the data center does on reaching it
  Frames(1);
  ASSERT_TRUE(Tap(button));
  Frames(2);
  ASSERT_TRUE(screen->activeInHierarchy());

  struct Claim {
    const char* button;  // below the screen's panel
    int paid;
  };
  // The first set: 50 coins, a booster, 80 coins, a main reward of 300 coins. The third set: 120 and
  // 150 coins, then a booster on the third row and as the main reward, which held coins before.
  const std::vector<std::pair<int, std::vector<Claim>>> sets = {
      {0, {{"Rows/Row1", 50}, {"Rows/Row2", 0}, {"Rows/Row3", 80}, {"MainBanner/ClaimButton", 300}}},
      {2, {{"Rows/Row1", 120}, {"Rows/Row2", 150}, {"Rows/Row3", 0}, {"MainBanner/ClaimButton", 0}}},
  };
  int paidInAll = 0;
  for (const auto& [set, claims] : sets) {
    while (missions->State()->setIndex != set) missions->OnNewDay();
    missions->Test_CompleteAllSubs();
    Frames(1);
    for (const Claim& c : claims) {
      SCOPED_TRACE(fmt::format("set {}, {}", set, c.button));
      const int before = dc->coin;
      ASSERT_TRUE(Tap(screen->Find(std::string("Panel/") + c.button)));
      Frames(150);  // the coins fly to the screen's counter
      EXPECT_EQ(dc->coin - before, c.paid);
      paidInAll += c.paid;
    }
  }
  EXPECT_TRUE(missions->IsWaitingForAds());

  ASSERT_TRUE(Tap(screen->Find("Panel/CloseButton")));
  Frames(2);
  EXPECT_FALSE(screen->activeSelf());
  const int coins = dc->coin;
  ASSERT_GE(coins, paidInAll);

  // The next start keeps the coins and shows the button at once.
  FreshWorld();
  ASSERT_TRUE(world().LoadScene("MainGame"));
  Frames(30);
  dc = world().FindObjectOfType<RaceDataCenter>();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->coin, coins);
  button = missionsButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
}

// Reaching the third level with the booster locked brings its unlock notice; its claim is the first
// nitro, unlocks the booster and closes the notice. An unlocked booster brings no notice.
TEST_F(AuthoredGameTest, ReachingTheThirdLevelOffersTheBoosterWhoseClaimGivesTheFirstNitro) {
  for (const bool unlockedBefore : {false, true}) {
    SCOPED_TRACE(unlockedBefore ? "booster unlocked before" : "booster locked");
    RaceDataCenter* dc = PlayMainGame();
    ASSERT_NE(dc, nullptr);
    engine::SceneObject* layer = world().FindObject("BoosterUnlocked");
    engine::SceneObject* notice = layer ? layer->Find("Panel") : nullptr;
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->GetComponent<unlock_booster_controller>(), nullptr);
    EXPECT_FALSE(notice->activeSelf());
    dc->isUnlockedBooster = unlockedBefore;
    dc->current_lvl = 1;
    dc->NextLevel();
    Frames(240);  // the next level loads and its loading screen goes
    EXPECT_EQ(notice->activeSelf(), !unlockedBefore);
    if (unlockedBefore) continue;
    const int charges = dc->nitro_count;
    ASSERT_TRUE(Tap(notice->Find("Claim")));
    Frames(2);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(dc->isUnlockedBooster);
    EXPECT_EQ(dc->nitro_count, charges + 1);
    const auto* count = world().FindObject("RaceScreen/NitroButton/Button/Count/Label");
    ASSERT_TRUE(count && count->activeInHierarchy());
    EXPECT_EQ(count->GetComponent<engine::Text>()->text(), std::to_string(charges + 1));
  }
}

// Once the start interval has run out, from the second level on, the player's finish brings the
// finish interstitial; the result board waits for its close.
TEST_F(AuthoredGameTest, TheResultBoardWaitsForTheFinishInterstitialToClose) {
  ASSERT_NE(RacingMainGame(), nullptr);
  MaxInstances* ads = MaxInstances::Ins();
  ASSERT_NE(ads, nullptr);
  ads->setCurrentLevel(2);  // as the level manager hands it on the second level
  for (int i = 0; i < 60 * 60 && ads->timeShowInterValue > 0; ++i) Frames(1);
  ASSERT_LE(ads->timeShowInterValue, 0);
  Racer* player = PlayerRacer();
  ASSERT_TRUE(player && player->finish);

  player->finish->StartFinish();
  Frames(2);
  ASSERT_TRUE(ads->showingAds);
  const engine::SceneObject* board = world().FindObject("ResultLayer")->Find("Leaderboard/Panel");
  ASSERT_NE(board, nullptr);
  for (int i = 0; i < 60 * 60 && ads->showingAds; ++i) {
    ASSERT_FALSE(board->activeSelf()) << "at " << i << " frames into the advertisement";
    Frames(1);
  }
  ASSERT_FALSE(ads->showingAds);
  Frames(60);
  EXPECT_FALSE(board->activeSelf());  // the board's own moment after the close
  Frames(60);
  EXPECT_TRUE(board->activeSelf());
}

}  // namespace
}  // namespace skate::testing
