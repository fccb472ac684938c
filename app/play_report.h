#pragma once
// What the main job prints while the game plays: it watches the running world without touching it
// (it reads state each frame and subscribes to nothing, so the game runs the same with or without
// it) and writes one line per stage of the play-through, one line per simulated second of racing
// and, at the end, a summary. Lines carry simulated time only, so one seed prints one text.
//
//   [stage   3.25s] Level_1 placed (level 1)
//   [race   12.00s] Player rank 3/6 t=0.1234 speed=41.20m/s | leader AI 2 t=0.1302
//   [stage  29.28s] Player finished 3 of 6 on Level_1 in 25.83s, 12 coins picked
//   [summary] levels 2 | ranks Level_1: 2, Level_2: 1 | coins 245 | coins picked 21 | level index 2 | ...

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class World;
}

namespace skate {
class LevelManager;
class RaceDataCenter;
class RaceRankManager;
class Racer;
class RuntimeLevelLoader;
}  // namespace skate

namespace skate::app {

class PlayReport {
 public:
  // One finished level as the summary shows it.
  struct LevelResult {
    std::string level;  // the configuration's name
    int rank = 0;       // the player's finishing rank; 0 when the race did not end
    int coinsPicked = 0;  // the bonus coins the player picked up on the way
  };

  using Print = std::function<void(const std::string&)>;
  explicit PlayReport(engine::World& world, Print print);

  // Called once after every frame.
  void AfterFrame();

  bool mainGameActive() const { return mainGameAt_ >= 0; }
  // The stages seen, in order, by their names ("MainGame activated", "Level_1 placed", ...), for
  // tests and the summary.
  const std::vector<std::string>& stages() const { return stages_; }
  const std::vector<LevelResult>& results() const { return results_; }
  int levelsCompleted() const { return static_cast<int>(results_.size()); }
  bool racing() const { return racing_; }
  // The player has finished the level placed last.
  bool playerFinished() const { return raceDone_; }
  bool levelLoading() const { return wasLoading_; }
  // The player's coins as the data center holds them.
  int coins() const;
  // The player's racer of the level now placed; none between levels.
  Racer* player() const;

  // The summary after the run: ranks per level, coins, coins picked, saved level index, upgrades
  // bought, ads shown.
  std::string Summary(int upgradesBought) const;
  // Whether a full-screen advertisement covers the game now (from its show to its close).
  static bool AdvertisementOnScreen();
  // A stage reported from outside (the driver's actions).
  void Stage(const std::string& text);

 private:
  void FindSceneParts();
  void WatchLevel();
  void WatchRace();
  void WatchAds();
  void RaceSecond();
  double now() const;

  engine::World& world_;
  Print print_;
  std::vector<std::string> stages_;
  std::vector<LevelResult> results_;
  double mainGameAt_ = -1;

  engine::Ref<RaceDataCenter> dataCenter_;
  engine::Ref<RuntimeLevelLoader> loader_;
  engine::Ref<RaceRankManager> rankManager_;
  std::vector<engine::Ref<Racer>> racers_;  // of the level placed last, in grid order
  engine::Ref<Racer> player_;
  bool wasLoading_ = false;
  std::string levelName_;
  bool racing_ = false;
  bool rankedAll_ = false;
  bool raceDone_ = false;  // the player finished the level placed last
  int nitroSeen_ = 0;      // charges spent in the running race, as the data center counts them
  double raceStart_ = 0;
  double nextSecond_ = 0;
  bool adOnScreen_ = false;
};

}  // namespace skate::app
