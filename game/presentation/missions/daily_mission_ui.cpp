/*
 * Draws the controller's current set, passes claims back to it and keeps a tally of the rewards
 * claimed. Redraws go through Refresh, which reads the controller's state afresh instead of using
 * an event's payload. `_pendingAdsPanel` holds back the advertisement panel after a main claim
 * until ShowAdsPanel is called or the set advances.
 */
#include "game/presentation/missions/daily_mission_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/missions/mission_screen_parts.h"

namespace skate {
namespace {

// Stored rewards are outside input: the tally stops at the largest int.
int SaturatingAdd(int total, int amount) {
  // Added in 64 bits, so 2147483647 plus 10 is cut back to 2147483647 instead of overflowing.
  int64_t sum = static_cast<int64_t>(total) + amount;
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return static_cast<int>(sum);
}

}  // namespace

void DailyMissionUI::OnCreate() {
  // A controller assigned in the scene takes precedence over the shared instance.
  if (!controller) controller = DailyMissionController::Instance();
  DailyMissionController* c = controller.get();
  if (!c) {
    engine::Log::Error("[MissionUI] No DailyMissionController exists: the mission screen stays empty.", this);
    return;
  }
  c->OnStateChanged.Subscribe(this, &DailyMissionUI::HandleStateChanged);
  c->OnSubClaimed.Subscribe(this, &DailyMissionUI::HandleSubClaimed);
  c->OnMainClaimed.Subscribe(this, &DailyMissionUI::HandleMainClaimed);
  c->OnSetAdvanced.Subscribe(this, &DailyMissionUI::HandleSetAdvanced);
  subscribed_ = true;
}

void DailyMissionUI::OnEnable() {
  // The state may not be loaded yet at this point; OnStart and the change events draw it later.
  if (controller && controller->State()) Refresh();
}

void DailyMissionUI::OnStart() { Refresh(); }

void DailyMissionUI::OnDestroy() {
  DailyMissionController* c = controller.get();
  // Undoes the four subscriptions only if they were made and the controller still exists.
  if (!subscribed_ || !c) return;
  c->OnStateChanged.Unsubscribe(this, &DailyMissionUI::HandleStateChanged);
  c->OnSubClaimed.Unsubscribe(this, &DailyMissionUI::HandleSubClaimed);
  c->OnMainClaimed.Unsubscribe(this, &DailyMissionUI::HandleMainClaimed);
  c->OnSetAdvanced.Unsubscribe(this, &DailyMissionUI::HandleSetAdvanced);
  subscribed_ = false;
}

void DailyMissionUI::ShowAdsPanel() {
  // Cleared before Refresh, which would otherwise keep the panel hidden.
  _pendingAdsPanel = false;
  Refresh();
}

void DailyMissionUI::HideAdsPanel() {
  // Changes visibility only: the controller is still waiting, so the next Refresh can bring the
  // panel back.
  mission_screen::Show(adsPanelRoot, false);
  mission_screen::Show(mainBannerRoot, true);
}

void DailyMissionUI::OnWatchAdsSuccess() {
  // No redraw is needed here, since advancing the set raises the events that cause it.
  if (DailyMissionController* c = controller.get()) c->OnAdsWatched();
}

void DailyMissionUI::HandleStateChanged(std::shared_ptr<MissionSetRuntime>) {
  // Skipped while pending, so the change announced right after a main claim does not replace the
  // banner at once.
  if (!_pendingAdsPanel) Refresh();
}

void DailyMissionUI::HandleSubClaimed(int, const SubMissionRuntime& sub) {
  AddToTally(sub.rewardType, sub.rewardCoin, sub.rewardBooster);
  UpdateCoinLabel();
}

void DailyMissionUI::HandleMainClaimed(std::shared_ptr<MissionSetRuntime> state) {
  if (state) AddToTally(state->mainRewardType, state->mainRewardCoin, state->mainRewardBooster);
  UpdateCoinLabel();
  _pendingAdsPanel = true;
}

void DailyMissionUI::HandleSetAdvanced(int newIndex) {
  // Arrives before the state change of the same advance, which can then redraw the screen.
  _pendingAdsPanel = false;
  engine::Log::Info(fmt::format("[MissionUI] Chuyển sang set [{0}]", newIndex), this);
}

void DailyMissionUI::AddToTally(RewardType type, int coin, int booster) {
  if (type == RewardType::Booster)
    _boosters = SaturatingAdd(_boosters, booster);
  else
    _coins = SaturatingAdd(_coins, coin);
}

void DailyMissionUI::UpdateCoinLabel() { mission_screen::SetText(coinCounterLabel, std::to_string(_coins)); }

void DailyMissionUI::Refresh() {
  DailyMissionController* c = controller.get();
  // Holding a copy keeps the record alive while the rows and the banner are drawn.
  std::shared_ptr<MissionSetRuntime> state = c ? c->State() : nullptr;
  if (!state) return;
  bool showAds = state->waitingForAds && !_pendingAdsPanel;
  mission_screen::Show(adsPanelRoot, showAds);
  mission_screen::Show(mainBannerRoot, !showAds);

  // The claim actions are handed to the rows and the banner, so they capture this Ref and resolve
  // it when they run, not a raw pointer that could be stale by then.
  engine::Ref<DailyMissionController> target = c;
  for (size_t i = 0; i < subRows.size(); ++i) {
    SubMissionRow* row = subRows[i].get();
    if (!row) continue;
    // With five rows and three sub-missions, rows 3 and 4 are hidden; sub-missions beyond the last
    // row are not drawn.
    bool hasSub = i < state->subs.size();
    row->sceneObject().SetActive(hasSub);
    if (!hasSub) continue;
    int index = static_cast<int>(i);
    SubMissionRow::ClaimAction claim;
    // While the panel shows, `claim` stays empty and the row gets no action.
    if (!showAds)
      claim = [target, index] {
        if (DailyMissionController* ctl = target.get()) ctl->ClaimSub(index);
      };
    // The row is given a number counted from 1, while the claim keeps the index counted from 0.
    row->Refresh(index + 1, state->subs[i], c->IsSubUnlocked(index), std::move(claim));
  }

  if (!showAds) {
    if (MainMissionBanner* banner = mainBanner.get())
      banner->Refresh(*state, [target] {
        if (DailyMissionController* ctl = target.get()) ctl->ClaimMain();
      });
  }
  UpdateCoinLabel();
}

void DailyMissionUI::Bind(engine::TypeBuilder<DailyMissionUI>& t) {
  t.Field("controller", &DailyMissionUI::controller);
  t.Field("subRows", &DailyMissionUI::subRows);
  t.Field("mainBanner", &DailyMissionUI::mainBanner);
  t.Field("mainBannerRoot", &DailyMissionUI::mainBannerRoot);
  t.Field("adsPanelRoot", &DailyMissionUI::adsPanelRoot);
  t.Field("watchAdsButton", &DailyMissionUI::watchAdsButton);
  t.Field("coinCounterLabel", &DailyMissionUI::coinCounterLabel);
  t.Field("_coins", &DailyMissionUI::_coins).Private();
  t.Field("_boosters", &DailyMissionUI::_boosters).Private();
  t.Field("_pendingAdsPanel", &DailyMissionUI::_pendingAdsPanel).Private();
  t.Method("ShowAdsPanel", &DailyMissionUI::ShowAdsPanel);
  t.Method("HideAdsPanel", &DailyMissionUI::HideAdsPanel);
  t.Method("OnWatchAdsSuccess", &DailyMissionUI::OnWatchAdsSuccess);
}

SKATE_REGISTER_TYPE(DailyMissionUI)

}  // namespace skate
