// A whole race on the first authored level with the live ranking and the computer racers' pacing:
// the level loaded as the game loads it, a rank manager in place before it (the pacing finds it at
// creation), the racers registered with it once placed, the demo's director and driver starting and
// steering them, and the level's finish zone finishing them. One seed gives one race.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/race/demo_player_driver.h"
#include "game/race/demo_race_director.h"
#include "game/race/finish.h"
#include "game/race/level_finish_trigger.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/runtime_level_loader.h"
#include "game/track/spline_trip_processor.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

constexpr float kStep = 0.02f;  // a frame of one fixed step

struct RaceRecord {
  std::vector<std::string> trail;       // the log, the finishes and the standings once a second
  std::map<std::string, int> finishes;  // racer -> rank its finish reported
  int finishEvents = 0;                 // rank events raised, all racers
  int levelFinishes = 0;
  bool loaded = false;
  bool allFinished = false;
  std::vector<std::string> finalOrder;  // the manager's list at the end
};

class LevelRaceTest : public WorldTest {
 protected:
  RaceRecord Race(uint64_t seed) {
    world_.reset();
    EventManager::Clear();
    engine::Random::Shared().InitState(seed);
    world_ = std::make_unique<engine::World>();
    log.Clear();
    RaceRecord rec;

    auto* manager = Make("Race").AddComponent<RaceRankManager>();
    engine::SceneObject& level = Make("Level");
    auto* loader = level.AddComponent<RuntimeLevelLoader>();
    loader->loadOnStart = false;
    bool started = false;
    loader->onLevelStarted.Subscribe([&] { started = true; });
    loader->LoadLevelSO(world().assets().Load<LevelConfigSO>("levels/Level_1.json"));
    for (int i = 0; i < 100 && !started; ++i) Frames(1, kStep);
    for (int i = 0; i < 1000 && CoinsBusy(); ++i) Frames(1, kStep);
    rec.loaded = started && !CoinsBusy();
    if (!rec.loaded) return rec;

    // The racers register with the manager once placed, as the scene's node graph routes them.
    for (Racer* r : world().FindObjectsOfType<Racer>()) {
      manager->RegisterRacer(r);
      Finish* f = r->finish.get();
      const std::string name = r->RacerObjectName();
      auto record = [&rec, name](const char* kind, int v) {
        ++rec.finishEvents;
        rec.trail.push_back(fmt::format("{} finish {} {}", name, kind, v));
      };
      f->onPlayerStartFinishHighRank += [&rec, name, record](int v) {
        record("high", v);
        rec.finishes[name] = v;
      };
      f->onPlayerStartFinishLowRank += [&rec, name, record](int v) {
        record("low", v);
        rec.finishes[name] = 10 - v;
      };
    }
    for (LevelFinishTrigger* line : world().FindObjectsOfType<LevelFinishTrigger>())
      line->onLevelFinish += [&rec] { ++rec.levelFinishes; };

    engine::SceneObject* player = level.Find("Racers/Player");
    auto* driver = Make("PlayerInput").AddComponent<DemoPlayerDriver>();
    driver->mover = player->GetComponent<ZIVOMoveWithAccelerationRB>();
    driver->follower = player->GetComponent<SplineTripProcessor>();
    auto* director = Make("Race director").AddComponent<DemoRaceDirector>();

    const int steps = static_cast<int>(120 / kStep);
    for (int i = 1; i <= steps && !director->allFinished(); ++i) {
      Frames(1, kStep);
      if (i % 50 != 0) continue;
      std::string standing;
      for (const auto& r : manager->racers)
        standing += fmt::format("{} {:.4f} {}; ", r->RacerObjectName(), r->GetProgress(), r->GetRank());
      rec.trail.push_back(standing);
    }
    Frames(50, kStep);  // the last pass after the last finish
    rec.allFinished = director->allFinished();
    for (const auto& r : manager->racers) rec.finalOrder.push_back(r->RacerObjectName());
    for (const auto& e : log.entries()) rec.trail.push_back(e.text);
    return rec;
  }

  bool CoinsBusy() {
    for (auto* s : world().FindObjectsOfType<SlopeTrajectorySpawner>())
      if (s->IsBusy()) return true;
    return false;
  }
};

TEST_F(LevelRaceTest, ASeededRaceRanksEveryRacerOnceAndRunsTheSameTwice) {
  const RaceRecord first = Race(11);
  ASSERT_TRUE(first.loaded);
  EXPECT_TRUE(first.allFinished);

  // Every racer crossed the line once, with a rank of its own; the player's crossing alone is the
  // level's finish. The manager's list ends in the ranks the finishes reported.
  EXPECT_EQ(first.levelFinishes, 1);
  EXPECT_EQ(first.finishEvents, 6);
  ASSERT_EQ(first.finishes.size(), 6u);
  std::set<int> ranks;
  for (const auto& [name, rank] : first.finishes) ranks.insert(rank);
  EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(first.finalOrder.size(), 6u);
  for (size_t i = 0; i < first.finalOrder.size(); ++i)
    EXPECT_EQ(first.finishes.at(first.finalOrder[i]), static_cast<int>(i) + 1) << first.finalOrder[i];

  // The computer racers were paced: each drew its style and took its standing.
  int paced = 0, decided = 0;
  for (const std::string& line : first.trail) {
    paced += line.find("] Scenario: ") != std::string::npos;
    decided += line.find("] Elite status → ") != std::string::npos;
  }
  EXPECT_EQ(paced, 5);
  EXPECT_GE(decided, 2);

  const RaceRecord second = Race(11);
  EXPECT_EQ(second.trail, first.trail);
}

}  // namespace
}  // namespace skate::testing
