#pragma once
// The daily-mission screen's main-reward banner: a tick per claimed sub-mission and the number of the
// next one while the set is under way, then the claim button of the main reward once every
// sub-mission is claimed.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/missions/mission_set_runtime.h"

namespace skate {

class MainMissionBanner : public engine::Behaviour {
  SKATE_TYPE(MainMissionBanner, engine::Behaviour)

 public:
  using ClaimAction = std::function<void()>;

  std::vector<engine::Ref<engine::SceneObject>> checkmarks;  // one tick per sub-mission, in order
  engine::Ref<engine::Text> pendingNumberLabel;  // 1-based number of the first sub-mission not claimed
  engine::Ref<engine::SceneObject> bgProgress;   // hidden once every sub-mission is claimed
  engine::Ref<engine::Text> rewardAmountLabel;
  engine::Ref<engine::SceneObject> coinIcon;
  engine::Ref<engine::SceneObject> boosterIcon;
  engine::Ref<engine::Button> claimButton;       // claims the main reward

  engine::WiredEvent<int> onRewardCoinUpdated;  // the main coin reward, at every refresh of a coin reward

  // The claim button runs `onClaim` (none: nothing) in place of every click handler added in code;
  // handlers wired in the scene stay.
  void Refresh(const MissionSetRuntime& state, ClaimAction onClaim);

  static void Bind(engine::TypeBuilder<MainMissionBanner>& t);
};

}  // namespace skate
