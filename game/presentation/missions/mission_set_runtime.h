#pragma once
// The live state of the current daily-mission set: which set it is, its sub-missions in order, the
// main reward and where the set stands. The controller owns one; every listener receives that same
// record. The field order is the order of the stored text.

#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/missions/mission_reward.h"
#include "game/presentation/missions/sub_mission_runtime.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct MissionSetRuntime : engine::Record {
  SKATE_TYPE(MissionSetRuntime, engine::Record)

  int setIndex = 0;  // index into the mission data's sets
  std::vector<SubMissionRuntime> subs;
  RewardType mainRewardType = RewardType::Coin;
  int mainRewardCoin = 0;
  int mainRewardBooster = 0;
  bool mainClaimed = false;
  bool waitingForAds = false;  // the set waits for the rewarded advertisement

  // Every sub-mission is claimed (so is an empty list).
  bool AllSubsClaimed() const;
  int MainRewardAmountOfItsType() const { return RewardAmount(mainRewardType, mainRewardCoin, mainRewardBooster); }

  static void Bind(engine::TypeBuilder<MissionSetRuntime>& t);
};

}  // namespace skate
