/*
 * Gives the reward's payable amount as text and registers the record with its enum; a Booster
 * reward carrying 300 coins and 2 boosters reads "2".
 */
#include "game/presentation/missions/mission_reward.h"

#include "engine/reflect/type_builder.h"

namespace skate {

std::string MissionReward::GetDisplayText() const { return std::to_string(RewardAmount(rewardType, coinAmount, boosterAmount)); }

void MissionReward::Bind(engine::TypeBuilder<MissionReward>& t) {
  t.Field("type", &MissionReward::rewardType);
  t.Field("coinAmount", &MissionReward::coinAmount);
  t.Field("boosterAmount", &MissionReward::boosterAmount);
  t.Method("GetDisplayText", &MissionReward::GetDisplayText);
}

SKATE_DEFINE_ENUM(RewardType, Coin, Booster)
SKATE_REGISTER_TYPE(MissionReward)

}  // namespace skate
