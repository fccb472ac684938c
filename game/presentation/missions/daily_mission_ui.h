#pragma once
// The daily-mission screen: a row per sub-mission of the current set, the main-reward banner and, once
// the main reward is claimed, the advertisement panel in its place. It forwards the player's claims to
// the controller and keeps a tally of the coins claimed while the screen exists (never stored).
//
// After a main claim the screen keeps its look (change announcements are ignored) until the scene
// calls ShowAdsPanel, typically when the claim's reward effect has played; a state restored at start
// that already waits for the advertisement shows the panel at once. The panel's watch button starts
// the rewarded placement "GetMissionAgain" in the scene; its reward event calls OnWatchAdsSuccess,
// which begins the next set, and a failed advertisement leaves the set waiting.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/missions/daily_mission_controller.h"
#include "game/presentation/missions/main_mission_banner.h"
#include "game/presentation/missions/sub_mission_row.h"

namespace skate {

class DailyMissionUI : public engine::Behaviour {
  SKATE_TYPE(DailyMissionUI, engine::Behaviour)

 public:
  engine::Ref<DailyMissionController> controller;     // the controller's instance when empty
  std::vector<engine::Ref<SubMissionRow>> subRows;    // in sub-mission order
  engine::Ref<MainMissionBanner> mainBanner;
  engine::Ref<engine::SceneObject> mainBannerRoot;    // shown while the advertisement panel is not
  engine::Ref<engine::SceneObject> adsPanelRoot;
  engine::Ref<engine::Button> watchAdsButton;         // its click is wired in the scene
  engine::Ref<engine::Text> coinCounterLabel;

  void ShowAdsPanel();
  void HideAdsPanel();
  void OnWatchAdsSuccess();

  int coins() const { return _coins; }
  int boosters() const { return _boosters; }

  static void Bind(engine::TypeBuilder<DailyMissionUI>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void UpdateCoinLabel();
  void HandleStateChanged(std::shared_ptr<MissionSetRuntime> state);
  void HandleSubClaimed(int index, const SubMissionRuntime& sub);
  void HandleMainClaimed(std::shared_ptr<MissionSetRuntime> state);
  void HandleSetAdvanced(int newIndex);
  void AddToTally(RewardType type, int coin, int booster);

  int _coins = 0;
  int _boosters = 0;
  bool _pendingAdsPanel = false;  // the main reward was just claimed; the panel waits for ShowAdsPanel
  bool subscribed_ = false;
};

}  // namespace skate
