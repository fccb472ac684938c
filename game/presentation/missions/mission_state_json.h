#pragma once
// The stored text of the daily-mission state: compact JSON of MissionSetRuntime with its members in
// field order and reward types as their numbers, e.g.
//
//   {"setIndex":0,"subs":[{"missionId":"earn_coins","description":"Earn 150 coins","targetCount":150,
//    "rewardType":0,"rewardCoin":50,"rewardBooster":0,"currentCount":0,"isCompleted":false,
//    "isClaimed":false}],"mainRewardType":0,"mainRewardCoin":300,"mainRewardBooster":0,
//    "mainClaimed":false,"waitingForAds":false}
//
// The text is outside input. Reading takes what it can: an absent or null member keeps its default
// and members the record does not have are ignored. Text that is not a JSON object, nests too deep,
// or gives a member a value of another kind (a number outside 32 bits or with a fraction, a reward
// type that is neither 0 nor 1) is refused with a MissionStateFormatError saying why.

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/presentation/missions/mission_set_runtime.h"

namespace skate {

class MissionStateFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissionStateJson {
 public:
  static std::string Write(const MissionSetRuntime& state);
  static MissionSetRuntime Read(std::string_view text);
};

}  // namespace skate
