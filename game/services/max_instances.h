#pragma once
// The ad manager: one component in the main scene that wraps the ad-mediation SDK (interstitial,
// rewarded, banner and app-open ads) and starts the install-attribution service.
//
// Start-up: 1 s of game time after its creation it starts the SDK and the attribution service and
// sets the interstitial countdown to the plug-in manager's start value; once the SDK is ready it sets
// up interstitial, rewarded, banner and app-open ads in that order, 1 s apart. A failed load is
// retried after 2, 4, ... 64 s of game time (64 s from then on); nothing is requested offline.
//
// Every request ends in exactly one continuation, finish or fail event: at once when a gate stops
// it or no ad is ready, else when the ad on screen closes or fails to display. The placement of a
// shown ad (and a rewarded ad's character id and reward) is captured when its show starts, so a
// request made while an ad is on screen cannot take that ad's continuation or reward; such a
// request is answered at once, as with no ad ready.
//
// The account key, the unit ids and the attribution keys are read from the service settings
// (settings/services.json) and never logged. The first instance created is Ins; a later one is not
// destroyed and runs its own start-up. The manager stays with its scene.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/subscription_list.h"
#include "game/services/ad_places.h"

namespace engine {
class Services;
}

namespace skate {

class NimbralManager;
struct PluginSettings;

class MaxInstances : public engine::Behaviour {
  SKATE_TYPE(MaxInstances, engine::Behaviour)

 public:
  // Funnel milestone names; nothing sends them (TrackEvent takes one and sends nothing).
  static constexpr const char* INTERS_ELIGIBLE = "inters_ad_eligible";
  static constexpr const char* INTERS_CALLED = "inters_api_called";
  static constexpr const char* INTERS_DISPLAYED = "inters_displayed";
  static constexpr const char* REWARDED_ELIGIBLE = "rewarded_ad_eligible";
  static constexpr const char* REWARDED_CALLED = "rewarded_api_called";
  static constexpr const char* REWARDED_DISPLAYED = "rewarded_displayed";

  // --- settings ---
  bool AOA_ShowOnStart = false;  // test switch: show an app-open ad whenever one has loaded
  bool VantorDebugMode = false;  // the attribution service's debug mode at start
  bool showingAds = false;       // an interstitial, rewarded or app-open ad is on screen
  bool isShowMaxDebug = false;   // open the SDK's mediation debugger once the SDK is ready
  // The interstitial capping countdown, s of game time: interstitials wait while it is above 0.
  float timeShowInterValue = 240;

  // --- continuations and rewarded events (editor-wired) ---
  engine::WiredEvent<> onActionOfShowInterstitialFinishLevel;
  engine::WiredEvent<> onActionOfShowInterstitial;
  engine::WiredEvent<> onFinishOfWatchRewardedAdGetMissionAgain;
  engine::WiredEvent<> onFailOfWatchRewardedAdGetMissionAgain;
  engine::WiredEvent<> onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor;
  engine::WiredEvent<> onFailOfWatchRewardedAdGetLastPercentOfLockedCharactor;
  engine::WiredEvent<> onFinishOfWatchRewardUnlockDialogCharactor;
  engine::WiredEvent<> onFailOfWatchRewardUnlockDialogCharactor;
  engine::WiredEvent<> onFinishOfWatchRewardXXX;
  engine::WiredEvent<> onFailOfWatchRewardXXX;
  engine::WiredEvent<> onFinishOfWatchRewardBonusCoin;
  engine::WiredEvent<> onFailOfWatchRewardBonusCoin;
  engine::WiredEvent<> onFinishOfWatchRewardAdd2Booster;
  engine::WiredEvent<> onFailOfWatchRewardAdd2Booster;
  engine::WiredEvent<int> onFinishOfWatchRewardUnlockCharactorOnShop;  // carries the character id
  engine::WiredEvent<> onFailOfWatchRewardUnlockCharactorOnShop;

  // The ad manager: the first one created and not yet destroyed, or none.
  static MaxInstances* Ins() { return ins_.get(); }

  // --- readiness ---
  bool IsLoadInterstitial();
  bool isRewardedVideoAvailable();
  bool IsAoaReady();

  // --- interstitials ---
  void ShowInterstitial();
  // `level` is not used and `placement` only recorded; `isSkip` answers without an ad.
  void ShowInterstitialFinishLevel(int level, const std::string& placement, bool isSkip);
  // Sets the plug-in manager's interstitial interval for the play day; the running countdown keeps
  // its value.
  void UpdateInterCappingByDay(int dayPlayed);
  void setCurrentLevel(int value) { current_level = value; }

  // --- rewarded placements ---
  void ShowRewardedAdGetLastPercentOfLockedCharactor();
  void ShowRewardedUnlockDialogCharactor();
  void ShowRewardedXXX();
  void ShowRewardedBonusCoin();
  void ShowRewardedUnlockCharactorOnShop(int id);
  void ShowRewardedAdd2Booster();
  void ShowRewardedAdGetMissionAgain();
  int rewardCountThisLevel() const { return rewardCountThisLevel_; }
  void setRewardCountThisLevel(int count) { rewardCountThisLevel_ = count; }
  void ResetRewardCountThisLevel() { rewardCountThisLevel_ = 0; }

  // --- banner and app-open ads ---
  void InitializeBannerAds();
  void ShowBaner();
  void HideBaner();
  // `onClosed` (may be empty) runs once when the request ends, shown or not.
  void ShowAppOpenAd(const std::string& placement, std::function<void()> onClosed = {});

  void TrackEvent(const std::string& /*eventName*/) {}

  static void Bind(engine::TypeBuilder<MaxInstances>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  using AdHandler = void (MaxInstances::*)(const engine::AdCallback&);
  struct RewardedOnScreen {
    RewardPlace place = RewardPlace::None;
    int itemId = -1;
  };

  // --- start-up and loading (max_instances.cpp) ---
  engine::Routine ie_InitalAds();
  void InitVELSDK();
  void InitializeVantor();
  void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);
  engine::Routine InitVELSDK_Cor();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOpenAds();
  void Subscribe(engine::AdFormat format, engine::AdEvent event, AdHandler handler);
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  // The delay before the next try after `attempts` failed loads in a row: 2^min(6, attempts) s.
  static int RetryDelay(int attempts);
  void RetryLater(int delaySeconds, void (MaxInstances::*load)());
  engine::Routine RetryLoad(int delaySeconds, void (MaxInstances::*load)());
  bool IsOnline();
  void OnInterstitialLoadedEvent(const engine::AdCallback& c);
  void OnInterstitialFailedEvent(const engine::AdCallback& c);
  void OnRewardedAdLoadedEvent(const engine::AdCallback& c);
  void OnRewardedAdFailedEvent(const engine::AdCallback& c);
  void OnAoaLoadedEvent(const engine::AdCallback& c);
  void OnAoaLoadFailedEvent(const engine::AdCallback& c);

  // --- interstitials (max_instances_interstitial.cpp) ---
  void RequestInterstitial(InterstitialPlace place, const std::string& placement, bool isSkip);
  void ShowInterstitialStep(InterstitialPlace place);
  void RaiseInterstitialContinuation(InterstitialPlace place);
  void FailInterstitialRequest(InterstitialPlace place, const std::exception& e);
  void OnInterstitialDisplayedEvent(const engine::AdCallback& c);
  void OnInterstitialDismissedEvent(const engine::AdCallback& c);
  void InterstitialFailedToDisplayEvent(const engine::AdCallback& c);

  // --- rewarded ads (max_instances_rewarded.cpp) ---
  void RequestRewarded(RewardPlace place, int id);
  void ShowRewardedStep(RewardPlace place, int id);
  void FailRewardedRequest(RewardPlace place, const std::exception& e);
  void RaiseRewardFinish(RewardPlace place, int id);
  void RaiseRewardFail(RewardPlace place);
  void OnRewardedAdDisplayedEvent(const engine::AdCallback& c);
  void OnRewardedAdClickedEvent(const engine::AdCallback& c);
  void OnRewardedAdReceivedRewardEvent(const engine::AdCallback& c);
  void OnRewardedAdDismissedEvent(const engine::AdCallback& c);
  void OnRewardedAdFailedToDisplayEvent(const engine::AdCallback& c);

  // --- banner and app-open ads (max_instances_banner.cpp, max_instances_app_open.cpp) ---
  engine::Routine ShowBanner_Cor();
  void OnBannerAdLoadedEvent(const engine::AdCallback& c);
  void OnBannerAdFailedEvent(const engine::AdCallback& c);
  void OnBannerAdClickedEvent(const engine::AdCallback& c);
  void OnAoaDisplayedEvent(const engine::AdCallback& c);
  void OnAoaDisplayFailedEvent(const engine::AdCallback& c);
  void OnAoaHiddenEvent(const engine::AdCallback& c);
  void EndAppOpenShow();
  std::string AoaAdUnitId() { return UnitId(engine::AdFormat::AppOpen); }

  // --- revenue (max_instances_revenue.cpp) ---
  void TrackRevenue(const engine::AdInfo& info);
  void ReportImpression(const engine::AdInfo& info, const char* adFormat);
  void OnInterstitialRevenuePaidEvent(const engine::AdCallback& c);
  void OnRewardedAdRevenuePaidEvent(const engine::AdCallback& c);
  void OnBannerAdRevenuePaidEvent(const engine::AdCallback& c);
  void OnAoaRevenuePaidEvent(const engine::AdCallback& c);

  // --- shared ---
  engine::Services& services();
  // The plug-in manager's settings, or their defaults when there is none.
  const PluginSettings& Plugin() const;
  // The format's unit id for the platform the plug-in manager names, read afresh at each call.
  std::string UnitId(engine::AdFormat format);
  // The analytics front, or none: funnel reports are skipped without it.
  NimbralManager* Nimbral() const;
  // showingAds again from the ads this manager has on screen.
  void RefreshShowingAds();

  bool isBannerShowing = false;     // a banner show has been requested and not hidden
  int interstitialRetryAttempt = 0; // failed loads since the last success
  int rewardedRetryAttempt = 0;
  int aoaRetryAttempt = 0;
  bool isAoaReady = false;    // an app-open ad has loaded and not yet been displayed
  bool isShowingAoa = false;  // an app-open ad is on screen
  std::function<void()> onAoaClosed;  // the continuation of the app-open ad on screen
  bool recieveReward = false;         // the rewarded ad on screen has granted its reward
  int rewardCountThisLevel_ = 0;      // rewards received since the last reset
  engine::RoutineHandle showBanner_Cor;
  int current_level = 0;  // compared with the interstitials' start level; only setCurrentLevel writes it
  InterstitialPlace interstitialPlace = InterstitialPlace::finish_level;  // the entry last requested
  RewardPlace rewardPlace = RewardPlace::LastPercent;                     // the placement last requested
  int item_id = -1;                                                       // the shop placement's character id
  bool _wasPaused = false;  // went to the background and has not returned yet
  // Inspection only.
  std::string placementStr;
  std::string placementInter;
  std::string placementDisplay;
  std::string _rewardPlacement;
  std::string _levelDisPlay;
  std::string _boosterID;
  bool isLoadingAds = false;
  bool isStartWaitting_Reward = false;
  bool isStartWaitting_Inter = false;
  bool isVideoLoaded = false;

  // The ads on screen, captured when their shows started.
  std::optional<InterstitialPlace> interstitialOnScreen_;
  std::optional<RewardedOnScreen> rewardedOnScreen_;
  bool sdkReadyHandled_ = false;
  std::vector<engine::SubscriptionToken> sdkSubscriptions_;

  static inline engine::Ref<MaxInstances> ins_;
};

}  // namespace skate
