/*
 * Draws one sub-mission in a look derived from its unlocked, completed and claimed flags, and
 * passes a click on to the action given at the latest Refresh. The button is wired once, at
 * creation, to a handler that reads the stored action at click time, so Refresh can replace the
 * action without touching the button's listeners. A locked row shows its number and hides the
 * other details.
 */
#include "game/presentation/missions/sub_mission_row.h"

#include <fmt/format.h>

#include "engine/reflect/type_builder.h"
#include "game/presentation/missions/mission_screen_parts.h"

namespace skate {

using mission_screen::SetColor;
using mission_screen::SetText;
using mission_screen::Show;

void SubMissionRow::OnCreate() {
  if (claimButton) claimButton->onClick.AddListener(this, &SubMissionRow::OnClaimClicked);
}

void SubMissionRow::OnClaimClicked() {
  // A copy: the claim refreshes this row, which replaces the action while it runs.
  ClaimAction action = _onClaim;
  // A row that was never refreshed, or was refreshed without an action, ignores the click.
  if (action) action();
}

void SubMissionRow::Refresh(int displayIndex, const SubMissionRuntime& sub, bool isUnlocked,
                            ClaimAction onClaimCallback) {
  _onClaim = std::move(onClaimCallback);
  // Completion comes from the flag, not from comparing the counts here. For an unlocked row
  // exactly one of the three looks holds: completed but unclaimed is ready to claim, and claimed
  // overrides completed.
  bool inProgress = isUnlocked && !sub.isCompleted && !sub.isClaimed;
  bool readyToClaim = isUnlocked && sub.isCompleted && !sub.isClaimed;
  bool claimed = sub.isClaimed;

  Show(lockedState, !isUnlocked);
  Show(inProgressState, inProgress);
  Show(tapToClaimState, readyToClaim);
  Show(claimedState, claimed);

  // Picks one of four colours by the same flags as the look, so number and description change
  // together. The last colour is left for a row that is locked and not claimed.
  auto byLook = [&](const engine::Color& claimedColor, const engine::Color& readyColor,
                    const engine::Color& inProgressColor, const engine::Color& waitingColor) {
    if (claimed) return claimedColor;
    if (readyToClaim) return readyColor;
    if (inProgress) return inProgressColor;
    return waitingColor;
  };
  SetText(numberLabel, std::to_string(displayIndex));
  SetColor(numberLabel, byLook(numberColorClaimed, numberColorTapToClaim, numberColorInProgress, numberColorLocked));

  // Returning here leaves the texts and bar values of the previous refresh in place but hidden.
  if (!isUnlocked) {
    Show(descriptionLabel, false);
    Show(progressBar, false);
    Show(progressLabel, false);
    Show(coinRewardIcon, false);
    Show(boosterRewardIcon, false);
    Show(rewardAmountLabel, false);
    return;
  }

  // Each part is switched on again explicitly, because an earlier refresh of the same row may have
  // hidden it while locked.
  Show(descriptionLabel, true);
  SetText(descriptionLabel, sub.description);
  SetColor(descriptionLabel, byLook(descColorClaimed, descColorTapToClaim, descColorInProgress, descColorLocked));

  if (engine::Slider* bar = progressBar.get()) {
    bar->sceneObject().SetActive(true);
    // The range is set before the value, so the new count is never applied against the previous
    // sub-mission's target. A count of 40 with a target of 150 gives a bar from 0 to 150 standing
    // at 40.
    bar->setMinValue(0);
    bar->setMaxValue(static_cast<float>(sub.targetCount));
    bar->setValue(static_cast<float>(sub.currentCount));
  }

  Show(progressLabel, true);
  SetText(progressLabel, fmt::format("{0}/{1}", sub.currentCount, sub.targetCount));
  SetColor(progressLabel, progressColorInProgress);

  // A claimed row no longer shows its reward, so both icons and the amount go dark; otherwise the
  // reward type picks exactly one icon.
  bool rewardShown = inProgress || readyToClaim;
  bool booster = sub.rewardType == RewardType::Booster;
  Show(coinRewardIcon, !booster && rewardShown);
  Show(boosterRewardIcon, booster && rewardShown);
  // Raised for a claimed row too, although its icon is hidden; a locked row has already returned
  // and a booster reward skips it.
  if (!booster) onRewardCoinUpdated.Invoke(sub.rewardCoin);

  Show(rewardAmountLabel, rewardShown);
  SetText(rewardAmountLabel, std::to_string(sub.RewardAmountOfItsType()));
  SetColor(rewardAmountLabel, readyToClaim ? rewardColorTapToClaim : rewardColorInProgress);

  // Only a row that is ready accepts clicks, so an unlocked row in progress or already claimed
  // does not run its action from the button.
  if (claimButton) claimButton->setInteractable(readyToClaim);
}

// The stored claim action is left out because it is runtime state that each Refresh supplies anew,
// unlike the authored references and colours listed here.
void SubMissionRow::Bind(engine::TypeBuilder<SubMissionRow>& t) {
  t.Field("numberLabel", &SubMissionRow::numberLabel).Header("Labels");
  t.Field("descriptionLabel", &SubMissionRow::descriptionLabel);
  t.Field("progressLabel", &SubMissionRow::progressLabel);
  t.Field("rewardAmountLabel", &SubMissionRow::rewardAmountLabel);
  t.Field("progressBar", &SubMissionRow::progressBar);
  t.Field("coinRewardIcon", &SubMissionRow::coinRewardIcon).Header("Reward icons");
  t.Field("boosterRewardIcon", &SubMissionRow::boosterRewardIcon);
  t.Field("lockedState", &SubMissionRow::lockedState).Header("Looks");
  t.Field("inProgressState", &SubMissionRow::inProgressState);
  t.Field("tapToClaimState", &SubMissionRow::tapToClaimState);
  t.Field("claimedState", &SubMissionRow::claimedState);
  t.Field("claimButton", &SubMissionRow::claimButton);
  t.Field("numberColorLocked", &SubMissionRow::numberColorLocked).Header("Colours");
  t.Field("numberColorInProgress", &SubMissionRow::numberColorInProgress);
  t.Field("numberColorTapToClaim", &SubMissionRow::numberColorTapToClaim);
  t.Field("numberColorClaimed", &SubMissionRow::numberColorClaimed);
  t.Field("descColorLocked", &SubMissionRow::descColorLocked);
  t.Field("descColorInProgress", &SubMissionRow::descColorInProgress);
  t.Field("descColorTapToClaim", &SubMissionRow::descColorTapToClaim);
  t.Field("descColorClaimed", &SubMissionRow::descColorClaimed);
  t.Field("progressColorInProgress", &SubMissionRow::progressColorInProgress);
  t.Field("rewardColorInProgress", &SubMissionRow::rewardColorInProgress);
  t.Field("rewardColorTapToClaim", &SubMissionRow::rewardColorTapToClaim);
  t.Field("onRewardCoinUpdated", &SubMissionRow::onRewardCoinUpdated);
}

SKATE_REGISTER_TYPE(SubMissionRow)

}  // namespace skate
