#pragma once
// A world with daily-mission data made in code, the controller (and, when asked, its storage) built
// the way a scene builds them, and a trace of every event the controller raises, in order.

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/missions/daily_mission_controller.h"
#include "game/presentation/missions/daily_mission_data.h"
#include "game/presentation/missions/daily_mission_save_manager.h"
#include "tests/support/component_test.h"

namespace skate::testing {

struct SubSpec {
  std::string id;
  int target = 1;
  RewardType type = RewardType::Coin;
  int amount = 0;
};

struct SetSpec {
  std::string name;
  std::vector<SubSpec> subs;
  RewardType mainType = RewardType::Coin;
  int mainAmount = 0;
};

// Set 0: earn_coins 150 (50 coins), upgrade_board 1 (1 booster), hit_player 3 (80 coins), main 300
// coins; set 1: clear_level 2, hit_player 5, earn_coins 300, main 500 coins; set 2: upgrade_board 2,
// clear_level 3, earn_coins 500, main 3 boosters.
std::vector<SetSpec> ThreeSets();

class MissionTest : public ComponentTest {
 protected:
  DailyMissionData& Data(const std::vector<SetSpec>& sets = ThreeSets());
  // Created (with its fields set first, as a scene sets them) and traced. Without data: none.
  DailyMissionController& MakeController(DailyMissionData* data, bool startLocked = false);
  DailyMissionController& MakeController(bool startLocked = false) { return MakeController(&Data(), startLocked); }
  DailyMissionSaveManager& MakeSaveManager(int saveVersion = 1);
  // Controller, then storage, as the authored template makes them.
  DailyMissionController& StartMissions(bool startLocked = false, int saveVersion = 1);

  const std::shared_ptr<MissionSetRuntime>& state() const { return controller->State(); }
  std::vector<int> Counts() const;  // current counts of the state's sub-missions
  // Reports and claims all of set 0's sub-missions.
  void FinishSet0Subs();
  std::vector<std::string> Warnings() const { return log.Texts(engine::LogLevel::Warning); }

  DailyMissionController* controller = nullptr;
  std::vector<std::string> trace;  // "OnStateChanged(set 0)", "onSubClaimed", "OnSetAdvanced(1)", ...
  int dataCount = 0;
};

}  // namespace skate::testing
