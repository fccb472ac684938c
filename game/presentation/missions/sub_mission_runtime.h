#pragma once
// One sub-mission of the live daily-mission state: copies of its definition, taken when the set began
// (later edits of the mission data do not reach a set under way), and the player's progress. The
// field order is the order of the stored text.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/missions/mission_reward.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct SubMissionRuntime : engine::Record {
  SKATE_TYPE(SubMissionRuntime, engine::Record)

  std::string missionId;
  std::string description;
  int targetCount = 0;
  RewardType rewardType = RewardType::Coin;
  int rewardCoin = 0;
  int rewardBooster = 0;
  int currentCount = 0;      // progress, at most targetCount
  bool isCompleted = false;  // progress reached the target
  bool isClaimed = false;    // the reward was claimed

  int RewardAmountOfItsType() const { return RewardAmount(rewardType, rewardCoin, rewardBooster); }

  static void Bind(engine::TypeBuilder<SubMissionRuntime>& t);
};

}  // namespace skate
