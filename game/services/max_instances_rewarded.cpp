// The ad manager's rewarded ads: the seven placements, the show step and the SDK's rewarded
// callbacks. Rewarded ads have no gate of ads allowed, no-ads or countdown: every player is offered
// them.

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "engine/services/install_attribution.h"
#include "engine/services/services.h"
#include "game/services/ad_log_text.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"
#include "game/services/plugin_manager.h"

namespace skate {
namespace {

using engine::AdFormat;
using engine::Log;

// The finish and fail events of each placement. The shop placement's finish carries the character
// id and is raised apart.
struct RewardEvents {
  RewardPlace place;
  // Pointers to members, so one constant table serves whichever instance raises the event through
  // `this->*`.
  engine::WiredEvent<> MaxInstances::*finish;
  engine::WiredEvent<> MaxInstances::*fail;
};
using M = MaxInstances;
// A place without a row here raises neither event, and its requester would wait for an answer that
// never comes. A new RewardPlace therefore needs its row.
const RewardEvents kRewardEvents[] = {
    {RewardPlace::LastPercent, &M::onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor,
     &M::onFailOfWatchRewardedAdGetLastPercentOfLockedCharactor},
    {RewardPlace::UnlockDialogCharactor, &M::onFinishOfWatchRewardUnlockDialogCharactor,
     &M::onFailOfWatchRewardUnlockDialogCharactor},
    {RewardPlace::XXX, &M::onFinishOfWatchRewardXXX, &M::onFailOfWatchRewardXXX},
    {RewardPlace::BonusCoin, &M::onFinishOfWatchRewardBonusCoin, &M::onFailOfWatchRewardBonusCoin},
    {RewardPlace::UnlockCharactorOnShop, nullptr, &M::onFailOfWatchRewardUnlockCharactorOnShop},
    {RewardPlace::Add2Booster, &M::onFinishOfWatchRewardAdd2Booster, &M::onFailOfWatchRewardAdd2Booster},
    {RewardPlace::GetMissionAgain, &M::onFinishOfWatchRewardedAdGetMissionAgain,
     &M::onFailOfWatchRewardedAdGetMissionAgain},
};

const RewardEvents* EventsOf(RewardPlace place) {
  for (const RewardEvents& e : kRewardEvents)
    if (e.place == place) return &e;
  return nullptr;  // None
}

}  // namespace

// These entries pass the item_id left by the last shop request, but RaiseRewardFinish uses the id
// for the shop placement alone, so its value does not matter here.
void MaxInstances::ShowRewardedAdGetLastPercentOfLockedCharactor() { RequestRewarded(RewardPlace::LastPercent, item_id); }
void MaxInstances::ShowRewardedUnlockDialogCharactor() { RequestRewarded(RewardPlace::UnlockDialogCharactor, item_id); }
void MaxInstances::ShowRewardedXXX() { RequestRewarded(RewardPlace::XXX, item_id); }
void MaxInstances::ShowRewardedBonusCoin() { RequestRewarded(RewardPlace::BonusCoin, item_id); }
void MaxInstances::ShowRewardedAdd2Booster() { RequestRewarded(RewardPlace::Add2Booster, item_id); }
void MaxInstances::ShowRewardedAdGetMissionAgain() { RequestRewarded(RewardPlace::GetMissionAgain, item_id); }

void MaxInstances::ShowRewardedUnlockCharactorOnShop(int id) {
  item_id = id;
  RequestRewarded(RewardPlace::UnlockCharactorOnShop, id);
}

// Records the request, then answers it in one of three ways: a finish at once when all ads are
// removed, a queued show step, or a fail when an exception is caught.
void MaxInstances::RequestRewarded(RewardPlace place, int id) {
  _rewardPlacement = engine::TypeOf<RewardPlace>()->EnumName(static_cast<int64_t>(place));
  _levelDisPlay.clear();
  _boosterID.clear();
  rewardPlace = place;
  // The flag belongs to the ad on screen: a request made meanwhile must not take its reward away.
  if (!rewardedOnScreen_) recieveReward = false;
  isStartWaitting_Reward = true;
  try {
    // With ads removed the reward is granted without an ad, and the finish event fires before this
    // call returns, so listeners must be attached before the request.
    if (Plugin().isRemoveAllAds) {
      isStartWaitting_Reward = false;
      RaiseRewardFinish(place, id);
      return;
    }
    // Place and id are captured by value because a second request may overwrite rewardPlace and
    // item_id before the queue runs this one.
    services().mainThread().Enqueue(handle(), [this, place, id] { ShowRewardedStep(place, id); });
  } catch (const std::exception& e) {
    FailRewardedRequest(place, e);
  }
}

// Runs from the dispatch queue, a frame after the entry. With another rewarded ad of this manager
// still on screen the request fails at once, as with no ad ready.
void MaxInstances::ShowRewardedStep(RewardPlace place, int id) {
  // Tells the catch below whether this step filled rewardedOnScreen_. Without it, an exception
  // thrown while an earlier ad is still up would wipe that ad's record, and its dismissal would
  // raise no event.
  bool started = false;
  try {
    if (NimbralManager* n = Nimbral()) n->AdsReward_PassedLogic();
    if (!rewardedOnScreen_ && isRewardedVideoAvailable()) {
      // Recorded before Show, so that a callback finds the place and id however soon it comes.
      rewardedOnScreen_ = RewardedOnScreen{place, id};
      started = true;
      showingAds = true;
      // Stays set until the displayed or failed-to-display callback, or the catch below, clears
      // it.
      isLoadingAds = true;
      if (NimbralManager* n = Nimbral()) n->AdsReward_CallShow();
      services().ads().Show(AdFormat::Rewarded, UnitId(AdFormat::Rewarded));
      return;
    }
    if (NimbralManager* n = Nimbral()) n->AdsReward_NotAvailable();
    Log::Warning("Lỗi chưa load đc Video Ads");
    isStartWaitting_Reward = false;
    RefreshShowingAds();
    LoadRewardedAd();
    RaiseRewardFail(place);
  } catch (const std::exception& e) {
    // The request must still end: the show that threw put nothing on screen.
    if (started) rewardedOnScreen_.reset();
    isLoadingAds = false;
    FailRewardedRequest(place, e);
  }
}

// The fail event comes last. A listener may request again from inside it, and clearing
// isStartWaitting_Reward afterwards would undo the flag of that new request.
void MaxInstances::FailRewardedRequest(RewardPlace place, const std::exception& e) {
  if (NimbralManager* n = Nimbral()) n->AdsReward_LoadFailBug();
  Log::Error("Lỗi VideoAds: " + QuoteAdText(services(), e.what()));
  isStartWaitting_Reward = false;
  RefreshShowingAds();
  RaiseRewardFail(place);
}

void MaxInstances::RaiseRewardFinish(RewardPlace place, int id) {
  // Must stay ahead of the table lookup: the shop row holds a null finish pointer, which must not
  // be dereferenced.
  if (place == RewardPlace::UnlockCharactorOnShop) {
    onFinishOfWatchRewardUnlockCharactorOnShop.Invoke(id);
    return;
  }
  if (const RewardEvents* e = EventsOf(place)) (this->*e->finish).Invoke();
}

void MaxInstances::RaiseRewardFail(RewardPlace place) {
  if (const RewardEvents* e = EventsOf(place)) (this->*e->fail).Invoke();
}

void MaxInstances::OnRewardedAdDisplayedEvent(const engine::AdCallback& /*c*/) {
  Log::Info("Rewarded ad displayed");
  recieveReward = false;
  isLoadingAds = false;
  if (NimbralManager* n = Nimbral()) n->AdsReward_Displayed();
  services().attribution().SendEvent("vt_rewarded", {});
  // Showing a rewarded ad also restarts the interstitial countdown. RequestInterstitial shows
  // nothing while the value is above 0, so with an interval of 30 no interstitial follows until
  // those 30 have run down.
  timeShowInterValue = static_cast<float>(Plugin().timeShowInter);
}

void MaxInstances::OnRewardedAdClickedEvent(const engine::AdCallback& /*c*/) { Log::Info("Rewarded ad clicked"); }

// Only notes the reward; the finish event waits for the dismissal, when the ad has left the
// screen.
void MaxInstances::OnRewardedAdReceivedRewardEvent(const engine::AdCallback& /*c*/) {
  recieveReward = true;
  ++rewardCountThisLevel_;
  if (NimbralManager* n = Nimbral()) n->AdsReward_ReceivedReward();
  Log::Info("Rewarded ad received reward");
}

// Settles the request. Displayed, received reward, dismissed gives a finish; displayed then
// dismissed gives a fail.
void MaxInstances::OnRewardedAdDismissedEvent(const engine::AdCallback& /*c*/) {
  // Copied and cleared before an event is raised, so a listener that requests another ad is not
  // taken for one asking while this ad is still up.
  const std::optional<RewardedOnScreen> shown = rewardedOnScreen_;
  rewardedOnScreen_.reset();
  isStartWaitting_Reward = isVideoLoaded = false;
  RefreshShowingAds();
  if (shown) {
    if (recieveReward) {
      // Uses the recorded place and id, since a request refused while the ad was up has already
      // changed rewardPlace and item_id.
      RaiseRewardFinish(shown->place, shown->itemId);
      recieveReward = false;
    } else {
      RaiseRewardFail(shown->place);
    }
  }
  Log::Info("Rewarded ad dismissed");
  LoadRewardedAd();
  if (NimbralManager* n = Nimbral()) n->AdsReward_Closed();
}

void MaxInstances::OnRewardedAdFailedToDisplayEvent(const engine::AdCallback& c) {
  const std::optional<RewardedOnScreen> shown = rewardedOnScreen_;
  rewardedOnScreen_.reset();
  // The displayed callback clears isLoadingAds for an ad that appears; for one that did not, it is
  // cleared here.
  isLoadingAds = isStartWaitting_Reward = false;
  placementStr = "failed";
  RefreshShowingAds();
  if (shown) RaiseRewardFail(shown->place);
  Log::Info("Rewarded ad failed to display with error code: " + QuoteAdText(services(), c.error.code));
  LoadRewardedAd();
  if (NimbralManager* n = Nimbral()) n->AdsReward_FailedToDisplay();
}

}  // namespace skate
