/*
 * Redraws the banner from the given state alone; the only thing left behind for later is the click
 * action on the button. Whether every sub-mission is claimed splits the look: before that, ticks
 * and the pending number show progress, and after it the claim button appears until the main
 * reward is claimed.
 */
#include "game/presentation/missions/main_mission_banner.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"
#include "game/presentation/missions/mission_screen_parts.h"

namespace skate {

using mission_screen::SetText;
using mission_screen::Show;

void MainMissionBanner::Refresh(const MissionSetRuntime& state, ClaimAction onClaim) {
  bool allClaimed = state.AllSubsClaimed();

  if (engine::Button* button = claimButton.get()) {
    button->sceneObject().SetActive(allClaimed && !state.mainClaimed);
    // Without this, each refresh would add one more handler and a single click would claim several
    // times.
    button->onClick.RemoveAllListeners();
    if (onClaim) button->onClick.AddListener(std::move(onClaim));
  }

  bool booster = state.mainRewardType == RewardType::Booster;
  SetText(rewardAmountLabel, std::to_string(state.MainRewardAmountOfItsType()));
  Show(coinIcon, !booster);
  Show(boosterIcon, booster);
  if (!booster) onRewardCoinUpdated.Invoke(state.mainRewardCoin);

  Show(bgProgress, !allClaimed);
  // A tick beyond the set's sub-missions stays hidden: with three ticks and two sub-missions, the
  // third is off.
  for (size_t i = 0; i < checkmarks.size(); ++i)
    Show(checkmarks[i], !allClaimed && i < state.subs.size() && state.subs[i].isClaimed);

  bool pending = !allClaimed && !state.mainClaimed;
  Show(pendingNumberLabel, pending);
  if (pending) {
    // The search cannot run off the end, because pending means at least one sub-mission is
    // unclaimed. If only the first is claimed, the offset is 1 and the label reads 2.
    auto first = std::find_if(state.subs.begin(), state.subs.end(), [](const SubMissionRuntime& s) { return !s.isClaimed; });
    SetText(pendingNumberLabel, std::to_string(first - state.subs.begin() + 1));
  }
}

void MainMissionBanner::Bind(engine::TypeBuilder<MainMissionBanner>& t) {
  t.Field("checkmarks", &MainMissionBanner::checkmarks);
  t.Field("pendingNumberLabel", &MainMissionBanner::pendingNumberLabel);
  t.Field("bgProgress", &MainMissionBanner::bgProgress);
  t.Field("rewardAmountLabel", &MainMissionBanner::rewardAmountLabel);
  t.Field("coinIcon", &MainMissionBanner::coinIcon);
  t.Field("boosterIcon", &MainMissionBanner::boosterIcon);
  t.Field("claimButton", &MainMissionBanner::claimButton);
  t.Field("onRewardCoinUpdated", &MainMissionBanner::onRewardCoinUpdated);
}

SKATE_REGISTER_TYPE(MainMissionBanner)

}  // namespace skate
