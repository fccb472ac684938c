#pragma once
// What a daily sub-mission or a whole set pays: coins or boosters. Only the amount of the reward's own
// type counts.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

enum class RewardType { Coin = 0, Booster = 1 };
SKATE_DECLARE_ENUM(RewardType)

struct MissionReward : engine::Record {
  SKATE_TYPE(MissionReward, engine::Record)

  RewardType rewardType = RewardType::Coin;  // "type" by name (type() is the registry's)
  int coinAmount = 0;     // coins, when the type is Coin
  int boosterAmount = 0;  // boosters, when the type is Booster

  // The amount of its own type as decimal text.
  std::string GetDisplayText() const;

  static void Bind(engine::TypeBuilder<MissionReward>& t);
};

// The amount a reward of `type` pays out of the two it carries.
inline int RewardAmount(RewardType type, int coin, int booster) { return type == RewardType::Booster ? booster : coin; }

}  // namespace skate
