#pragma once
// One row of the daily-mission screen: the sub-mission's number, description, progress bar and text,
// reward, and one of four looks: waiting (the one before it is not claimed yet), in progress, ready
// to claim, claimed. A tap on its claim button runs the action of the latest refresh.

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/missions/sub_mission_runtime.h"

namespace skate {

class SubMissionRow : public engine::Behaviour {
  SKATE_TYPE(SubMissionRow, engine::Behaviour)

 public:
  using ClaimAction = std::function<void()>;

  engine::Ref<engine::Text> numberLabel;        // 1-based
  engine::Ref<engine::Text> descriptionLabel;
  engine::Ref<engine::Text> progressLabel;      // "{count}/{target}"
  engine::Ref<engine::Text> rewardAmountLabel;
  engine::Ref<engine::Slider> progressBar;      // 0 to the target
  engine::Ref<engine::SceneObject> coinRewardIcon;
  engine::Ref<engine::SceneObject> boosterRewardIcon;
  engine::Ref<engine::SceneObject> lockedState;
  engine::Ref<engine::SceneObject> inProgressState;
  engine::Ref<engine::SceneObject> tapToClaimState;
  engine::Ref<engine::SceneObject> claimedState;
  engine::Ref<engine::Button> claimButton;

  engine::Color numberColorLocked{1, 1, 1, 0.3f};
  engine::Color numberColorInProgress = engine::Color::White();
  engine::Color numberColorTapToClaim = engine::Color::White();
  engine::Color numberColorClaimed{1, 1, 1, 0.3f};
  engine::Color descColorLocked{1, 1, 1, 0.3f};
  engine::Color descColorInProgress = engine::Color::White();
  engine::Color descColorTapToClaim = engine::Color::White();
  engine::Color descColorClaimed{1, 1, 1, 0.4f};
  engine::Color progressColorInProgress = engine::Color::White();
  engine::Color rewardColorInProgress = engine::Color::White();
  engine::Color rewardColorTapToClaim = engine::Color::White();

  engine::WiredEvent<int> onRewardCoinUpdated;  // the row's coin reward, at every refresh of an open coin row

  // isUnlocked: the sub-mission is open (the first, or the one before it is claimed). The action runs
  // on a tap of the claim button until the next refresh; none makes taps do nothing.
  void Refresh(int displayIndex, const SubMissionRuntime& sub, bool isUnlocked, ClaimAction onClaimCallback);

  static void Bind(engine::TypeBuilder<SubMissionRow>& t);

 protected:
  void OnCreate() override;

 private:
  void OnClaimClicked();

  ClaimAction _onClaim;
};

}  // namespace skate
