// The ad manager's start-up, format set-ups, loading with its retry back-off, and registration.

#include "game/services/max_instances.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/install_attribution.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/reachability.h"
#include "engine/services/service_settings.h"
#include "engine/services/services.h"
#include "game/services/ad_log_text.h"
#include "game/services/nimbral_manager.h"
#include "game/services/plugin_manager.h"

namespace skate {
namespace {

using engine::AdEvent;
using engine::AdFormat;
using engine::Log;

constexpr float kStartUpDelay = 1;      // s of game time from creation to the SDK start
constexpr float kFormatSetUpGap = 1;    // s of game time between two format set-ups
constexpr int kLongestRetryExponent = 6;  // the back-off stops growing at 2^6 = 64 s

}  // namespace

// --- shared ---

engine::Services& MaxInstances::services() { return engine::Services::Of(world()); }

// Without a manager the result refers to a function-local static, so it stays valid for the rest
// of the program. With one it refers into that manager, so use it at once rather than keep it
// across waits.
const PluginSettings& MaxInstances::Plugin() const {
  if (const PluginManager* p = PluginManager::ins()) return *p;
  static const PluginSettings defaults;
  return defaults;
}

NimbralManager* MaxInstances::Nimbral() const { return NimbralManager::ins(); }

// The switch has no default, which lets a compiler warn when a format is added to the enum without
// a case here. A value outside the four formats falls through to an empty id.
std::string MaxInstances::UnitId(AdFormat format) {
  const engine::ServiceSettings& s = services().settings();
  const bool ios = Plugin().isIOS;
  switch (format) {
    case AdFormat::Interstitial: return ios ? s.InterstitialAdUnitId_IOS : s.InterstitialAdUnitId;
    case AdFormat::Rewarded: return ios ? s.RewardedAdUnitId_IOS : s.RewardedAdUnitId;
    case AdFormat::Banner: return ios ? s.BannerAdUnitId_IOS : s.BannerAdUnitId;
    case AdFormat::AppOpen: return ios ? s.AppOpenAdUnitId_IOS : s.AppOpenAdUnitId;
  }
  return {};
}

// Rebuilds the flag from its three sources instead of just clearing it, so one ad ending cannot
// hide another that is still up. Change the source first: EndAppOpenShow lowers isShowingAoa and
// then calls this.
void MaxInstances::RefreshShowingAds() {
  showingAds = interstitialOnScreen_.has_value() || rewardedOnScreen_.has_value() || isShowingAoa;
}

bool MaxInstances::IsOnline() { return services().reachability().IsOnline(); }

// A query, despite the name: it asks the SDK whether an interstitial is ready and starts no load.
bool MaxInstances::IsLoadInterstitial() { return services().ads().IsReady(AdFormat::Interstitial, UnitId(AdFormat::Interstitial)); }

bool MaxInstances::isRewardedVideoAvailable() {
  return services().ads().IsReady(AdFormat::Rewarded, UnitId(AdFormat::Rewarded));
}

// Both sides must agree. The flag follows this manager's own load and display callbacks, and while
// it is false the SDK is not asked at all.
bool MaxInstances::IsAoaReady() { return isAoaReady && services().ads().IsReady(AdFormat::AppOpen, AoaAdUnitId()); }

// --- lifecycle ---

void MaxInstances::OnCreate() {
  // A second manager leaves ins_ alone but still starts the routine below, so it makes its own
  // subscriptions.
  if (!ins_) ins_ = this;
  StartRoutine(ie_InitalAds());
}

void MaxInstances::OnUpdate() {
  // The countdown runs slightly past zero and rests at -1: from 0.01 a 0.02 s frame gives -0.01,
  // and from -0.99 the same frame gives -1. Anything at or below 0 counts as elapsed, so the floor
  // only stops endless drift.
  timeShowInterValue = std::max(timeShowInterValue - engine::Time::deltaTime(), -1.0f);
}

void MaxInstances::OnDisable() { Log::Info("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"); }

// A destroyed manager leaves the SDK: no callback reaches it afterwards, and the next manager
// created becomes the instance.
void MaxInstances::OnDestroy() {
  // The list is empty when the manager goes before InitVELSDK has run, within its first second;
  // the mediation service is then not touched. Otherwise each token must be given back, because
  // the subscribed lambdas hold a raw `this`.
  if (!sdkSubscriptions_.empty()) {
    engine::AdMediation& ads = services().ads();
    for (engine::SubscriptionToken token : sdkSubscriptions_) ads.Unsubscribe(token);
    sdkSubscriptions_.clear();
  }
  // Only the holder clears the reference, so destroying a later manager leaves the instance in
  // place. A second manager that already exists is not promoted, since ins_ is assigned in
  // OnCreate alone.
  if (ins_.get() == this) ins_.reset();
}

// --- start-up ---

engine::Routine MaxInstances::ie_InitalAds() {
  co_await engine::Seconds(kStartUpDelay);
  InitVELSDK();
  // Replaces whatever the countdown held during the first second, including a value set through
  // the registered field. The settings are read after the wait, so a plug-in manager that appears
  // meanwhile still counts.
  timeShowInterValue = static_cast<float>(Plugin().timeStartShowInter);
}

void MaxInstances::InitVELSDK() {
  engine::AdMediation& ads = services().ads();
  // Subscribed before Initialize, so a ready report raised during that call is not missed. The
  // token goes into the same list as the ad events, for OnDestroy.
  sdkSubscriptions_.push_back(
      ads.SubscribeSdkInitialized([this](const engine::AdSdkConfiguration& c) { OnSdkInitialized(c); }));
  // The key has to be in place before Initialize starts the SDK.
  ads.SetSdkKey(services().settings().VelSdkKey);
  ads.Initialize();
  // Does not wait for the ad SDK to report ready; the two services start independently.
  InitializeVantor();
}

void MaxInstances::InitializeVantor() {
  // Keeps an attribution failure local. Without the catch the exception would travel through
  // InitVELSDK into ie_InitalAds and skip setting the interstitial countdown.
  try {
    Log::Info("[Vantor] Starting initialization...");
    const engine::ServiceSettings& s = services().settings();
    // The fallback is used only when the main key is empty; a key that is present but wrong does
    // not switch to it.
    const std::string& devKey = s.VantorDevKey.empty() ? s.VantorDevKeyFallback : s.VantorDevKey;
    engine::InstallAttribution& attribution = services().attribution();
    attribution.Initialize(devKey);
    Log::Info("[Vantor] Android SDK initialized");
    // Set between Initialize and Start, so debug mode already applies when the service begins its
    // work.
    if (VantorDebugMode) {
      attribution.SetDebugMode(true);
      Log::Info("[Vantor] Debug mode enabled");
    }
    attribution.Start();
    Log::Info("[Vantor] SDK started successfully");
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[Vantor] Error initializing Vantor: {0}", QuoteAdText(services(), e.what())));
  }
}

// The SDK may report ready more than once (each manager that starts it asks again); the formats are
// set up once.
void MaxInstances::OnSdkInitialized(const engine::AdSdkConfiguration& /*configuration*/) {
  // A second pass would subscribe every handler again, and each event would then be handled twice:
  // one failed load would add two attempts and schedule two retries. The flag belongs to the
  // manager, so another manager still does its own set-up.
  if (sdkReadyHandled_) return;
  sdkReadyHandled_ = true;
  Log::Info("Druvik: SDK initialized");
  // The set-ups run as their own routine, so the debugger below opens without waiting for the gaps
  // between them.
  StartRoutine(InitVELSDK_Cor());
  if (isShowMaxDebug) services().ads().ShowMediationDebugger();
}

engine::Routine MaxInstances::InitVELSDK_Cor() {
  // If this step runs at 10 s, rewarded follows at 11 s, banner at 12 s and app-open at 13 s, plus
  // frame rounding. The interstitial and rewarded set-ups catch their own standard exceptions, so
  // a failure there does not end the routine before the later formats.
  InitializeInterstitialAds();
  co_await engine::Seconds(kFormatSetUpGap);
  InitializeRewardedAds();
  co_await engine::Seconds(kFormatSetUpGap);
  InitializeBannerAds();
  co_await engine::Seconds(kFormatSetUpGap);
  InitializeAppOpenAds();
}

void MaxInstances::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
  // Wraps a member function pointer in a lambda that captures `this`, and keeps the token.
  // Subscribe through here: a handler whose token is not in this list would not be removed by
  // OnDestroy and could be called on a destroyed manager.
  sdkSubscriptions_.push_back(
      services().ads().Subscribe(format, event, [this, handler](const engine::AdCallback& c) { (this->*handler)(c); }));
}

void MaxInstances::InitializeInterstitialAds() {
  try {
    // All handlers are in place before the first load, so its result cannot arrive unheard. If one
    // subscription throws, the load is skipped, and the tokens already stored are still released
    // in OnDestroy.
    Subscribe(AdFormat::Interstitial, AdEvent::Loaded, &MaxInstances::OnInterstitialLoadedEvent);
    Subscribe(AdFormat::Interstitial, AdEvent::LoadFailed, &MaxInstances::OnInterstitialFailedEvent);
    Subscribe(AdFormat::Interstitial, AdEvent::DisplayFailed, &MaxInstances::InterstitialFailedToDisplayEvent);
    Subscribe(AdFormat::Interstitial, AdEvent::Hidden, &MaxInstances::OnInterstitialDismissedEvent);
    Subscribe(AdFormat::Interstitial, AdEvent::RevenuePaid, &MaxInstances::OnInterstitialRevenuePaidEvent);
    Subscribe(AdFormat::Interstitial, AdEvent::Displayed, &MaxInstances::OnInterstitialDisplayedEvent);
    LoadInterstitial();
  } catch (const std::exception& e) {
    Log::Error("Lỗi InitializeInterstitialAds:" + QuoteAdText(services(), e.what()));
  }
}

void MaxInstances::InitializeRewardedAds() {
  try {
    Subscribe(AdFormat::Rewarded, AdEvent::Loaded, &MaxInstances::OnRewardedAdLoadedEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::LoadFailed, &MaxInstances::OnRewardedAdFailedEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::DisplayFailed, &MaxInstances::OnRewardedAdFailedToDisplayEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::Displayed, &MaxInstances::OnRewardedAdDisplayedEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::Clicked, &MaxInstances::OnRewardedAdClickedEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::Hidden, &MaxInstances::OnRewardedAdDismissedEvent);
    // The reward has its own event, separate from Hidden, so closing the ad and earning the reward
    // are handled apart.
    Subscribe(AdFormat::Rewarded, AdEvent::RewardReceived, &MaxInstances::OnRewardedAdReceivedRewardEvent);
    Subscribe(AdFormat::Rewarded, AdEvent::RevenuePaid, &MaxInstances::OnRewardedAdRevenuePaidEvent);
    LoadRewardedAd();
  } catch (const std::exception& e) {
    Log::Error("Lỗi InitializeRewardedAds:" + QuoteAdText(services(), e.what()));
  }
}

void MaxInstances::InitializeAppOpenAds() {
  try {
    Subscribe(AdFormat::AppOpen, AdEvent::Loaded, &MaxInstances::OnAoaLoadedEvent);
    Subscribe(AdFormat::AppOpen, AdEvent::LoadFailed, &MaxInstances::OnAoaLoadFailedEvent);
    Subscribe(AdFormat::AppOpen, AdEvent::Displayed, &MaxInstances::OnAoaDisplayedEvent);
    Subscribe(AdFormat::AppOpen, AdEvent::DisplayFailed, &MaxInstances::OnAoaDisplayFailedEvent);
    Subscribe(AdFormat::AppOpen, AdEvent::Hidden, &MaxInstances::OnAoaHiddenEvent);
    Subscribe(AdFormat::AppOpen, AdEvent::RevenuePaid, &MaxInstances::OnAoaRevenuePaidEvent);
    // LoadAppOpenAd has no catch of its own, unlike the other two loads, so the one below also
    // covers a request that throws. The "done" line means nothing threw; it appears offline too,
    // when no request went out.
    LoadAppOpenAd();
    Log::Info("[AOA] InitializeAppOpenAds done");
  } catch (const std::exception& e) {
    Log::Error("[AOA] InitializeAppOpenAds error: " + QuoteAdText(services(), e.what()));
  }
}

// --- loading ---

void MaxInstances::LoadInterstitial() {
  try {
    // Both checks come before the funnel report, so a skipped call leaves no trace in it. This
    // return schedules no retry.
    if (!IsOnline() || IsLoadInterstitial()) return;
    // Reported before the request, so the call precedes its result in the funnel even if the SDK
    // answers at once.
    if (NimbralManager* n = Nimbral()) n->AdsInter_CallLoad();
    services().ads().Load(AdFormat::Interstitial, UnitId(AdFormat::Interstitial));
  } catch (const std::exception& e) {
    Log::Error("Lỗi LoadInterstitial:" + QuoteAdText(services(), e.what()));
    // A throw is reported separately from a load the SDK reports as failed. It neither raises the
    // attempt count nor schedules a retry; the LoadFailed handler does both.
    if (NimbralManager* n = Nimbral()) n->AdsInter_LoadFailTryCatch();
  }
}

void MaxInstances::LoadRewardedAd() {
  try {
    if (!IsOnline() || isRewardedVideoAvailable()) return;
    if (NimbralManager* n = Nimbral()) n->AdsReward_CallLoad();
    // Runs only once a rewarded request is really about to go out, not on calls stopped by the
    // check above. It is static, so it needs no plug-in manager instance.
    PluginManager::ClearCacheMemory();
    services().ads().Load(AdFormat::Rewarded, UnitId(AdFormat::Rewarded));
  } catch (const std::exception& e) {
    Log::Error("Lỗi LoadRewardedAd:" + QuoteAdText(services(), e.what()));
    if (NimbralManager* n = Nimbral()) n->AdsReward_LoadFailTryCatch();
  }
}

void MaxInstances::LoadAppOpenAd() {
  if (!IsOnline() || services().ads().IsReady(AdFormat::AppOpen, AoaAdUnitId())) return;
  // Lowered before the request, so IsAoaReady stays false until OnAoaLoadedEvent raises the flag
  // again. The early return above leaves the flag as it was.
  isAoaReady = false;
  Log::Info("[AOA] Loading App Open Ad...");
  services().ads().Load(AdFormat::AppOpen, AoaAdUnitId());
}

// 1 failure gives 2 s, 3 give 8 s, 6 give 64 s, and 7 or more stay at 64 s. The clamp also keeps
// the shift valid for a negative or very large count; 0 would give 1 s, but the handlers increment
// before calling.
int MaxInstances::RetryDelay(int attempts) { return 1 << std::clamp(attempts, 0, kLongestRetryExponent); }

void MaxInstances::RetryLater(int delaySeconds, void (MaxInstances::*load)()) {
  StartRoutine(RetryLoad(delaySeconds, load));
}

engine::Routine MaxInstances::RetryLoad(int delaySeconds, void (MaxInstances::*load)()) {
  // The parameters are taken by value, so they live in the coroutine frame across this wait. The
  // load method checks connection and readiness again afterwards, so an ad that became ready
  // meanwhile is not requested twice.
  co_await engine::Seconds(static_cast<float>(delaySeconds));
  (this->*load)();
}

void MaxInstances::OnInterstitialLoadedEvent(const engine::AdCallback& /*c*/) {
  Log::Info("Druvik: Interstitial loaded");
  // The next failure starts again from a 2 s delay.
  interstitialRetryAttempt = 0;
  if (NimbralManager* n = Nimbral()) n->AdsInter_LoadDone();
}

void MaxInstances::OnInterstitialFailedEvent(const engine::AdCallback& c) {
  // Incremented first, so the first failure in a row counts as 1 and waits 2 s.
  const int delay = RetryDelay(++interstitialRetryAttempt);
  const std::string code = QuoteAdText(services(), c.error.code);
  Log::Info(fmt::format("Druvik: Load failed: {}\nRetrying in {}s...", code, delay));
  Log::Info("Interstitial failed to load with error code: " + code);
  // Scheduled before the funnel and analytics calls, so a throw from either cannot lose the retry.
  RetryLater(delay, &MaxInstances::LoadInterstitial);
  if (NimbralManager* n = Nimbral()) n->AdsInter_LoadFail();
  // Sent directly to analytics, so it goes out even without a NimbralManager. The rewarded and
  // app-open handlers send no such event.
  services().analytics().LogEvent("Ad_inter_failed_to_load");
}

void MaxInstances::OnRewardedAdLoadedEvent(const engine::AdCallback& c) {
  Log::Info("Druvik: Rewarded ad loaded");
  Log::Info("Creative ID: " + QuoteAdText(services(), c.info.creativeIdentifier));
  rewardedRetryAttempt = 0;
  if (NimbralManager* n = Nimbral()) n->AdsReward_LoadDone();
}

void MaxInstances::OnRewardedAdFailedEvent(const engine::AdCallback& c) {
  // Each format counts alone: after three interstitial failures and one rewarded failure the
  // delays are 8 s and 2 s.
  const int delay = RetryDelay(++rewardedRetryAttempt);
  const std::string code = QuoteAdText(services(), c.error.code);
  Log::Info(fmt::format("Druvik: Load failed: {}\nRetrying in {}s...", code, delay));
  Log::Info("Rewarded ad failed to load with error code: " + code);
  RetryLater(delay, &MaxInstances::LoadRewardedAd);
  if (NimbralManager* n = Nimbral()) n->AdsReward_LoadFail();
}

void MaxInstances::OnAoaLoadedEvent(const engine::AdCallback& /*c*/) {
  // Must be set before the show below, because ShowAppOpenAd checks IsAoaReady and would otherwise
  // skip the ad.
  isAoaReady = true;
  aoaRetryAttempt = 0;
  Log::Info("[AOA] Loaded");
  // Applies to every load, not just the first: closing an ad requests the next, which is shown in
  // turn when it loads. The show still passes the no-ads and on-screen checks, and its placement
  // makes it depend on AOA_FirstOpen.
  if (AOA_ShowOnStart) {
    Log::Info("[AOA] AOA_ShowOnStart = true → show ngay");
    ShowAppOpenAd("first_open");
  }
}

void MaxInstances::OnAoaLoadFailedEvent(const engine::AdCallback& c) {
  isAoaReady = false;
  const int delay = RetryDelay(++aoaRetryAttempt);
  Log::Warning(fmt::format("[AOA] Load failed: {0} — retry in {1}s", QuoteAdText(services(), c.error.code), delay));
  RetryLater(delay, &MaxInstances::LoadAppOpenAd);
}

// --- registration ---

void MaxInstances::Bind(engine::TypeBuilder<MaxInstances>& t) {
  using M = MaxInstances;
  // The registered names are string literals, so renaming a member does not rename its entry here.
  // Private() marks the fields the class declares private.
  t.Field("AOA_ShowOnStart", &M::AOA_ShowOnStart)
      .Tooltip("Test: tự động show AOA ngay khi mở app (chỉ dùng để test, tắt khi release)");
  t.Field("VantorDebugMode", &M::VantorDebugMode).Header("Vantor Configuration");
  t.Field("isBannerShowing", &M::isBannerShowing).Private().Header("BOOL");
  t.Field("interstitialRetryAttempt", &M::interstitialRetryAttempt).Private();
  t.Field("rewardedRetryAttempt", &M::rewardedRetryAttempt).Private();
  t.Field("aoaRetryAttempt", &M::aoaRetryAttempt).Private();
  t.Field("isAoaReady", &M::isAoaReady).Private();
  t.Field("isShowingAoa", &M::isShowingAoa).Private();
  t.Field("recieveReward", &M::recieveReward).Private().Header("action evne");
  t.Field("showingAds", &M::showingAds);
  t.Field("isShowMaxDebug", &M::isShowMaxDebug);
  t.Field("isVideoLoaded", &M::isVideoLoaded).Private().Header("Status");
  t.Field("isLoadingAds", &M::isLoadingAds).Private();
  t.Field("isStartWaitting_Reward", &M::isStartWaitting_Reward).Private();
  t.Field("isStartWaitting_Inter", &M::isStartWaitting_Inter).Private();
  t.Field("placementStr", &M::placementStr).Private();
  t.Field("placementInter", &M::placementInter).Private();
  t.Field("placementDisplay", &M::placementDisplay).Private();
  t.Field("_rewardPlacement", &M::_rewardPlacement).Private();
  t.Field("_levelDisPlay", &M::_levelDisPlay).Private();
  t.Field("_boosterID", &M::_boosterID).Private();
  t.Field("timeShowInterValue", &M::timeShowInterValue).Header("-----------------");
  t.Field("onActionOfShowInterstitialFinishLevel", &M::onActionOfShowInterstitialFinishLevel);
  t.Field("onActionOfShowInterstitial", &M::onActionOfShowInterstitial);
  t.Field("current_level", &M::current_level).Private();
  t.Field("interstitialPlace", &M::interstitialPlace).Private();
  t.Field("onFinishOfWatchRewardedAdGetMissionAgain", &M::onFinishOfWatchRewardedAdGetMissionAgain);
  t.Field("onFailOfWatchRewardedAdGetMissionAgain", &M::onFailOfWatchRewardedAdGetMissionAgain);
  t.Field("rewardPlace", &M::rewardPlace).Private();
  t.Field("onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor",
          &M::onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor);
  t.Field("onFailOfWatchRewardedAdGetLastPercentOfLockedCharactor",
          &M::onFailOfWatchRewardedAdGetLastPercentOfLockedCharactor);
  t.Field("onFinishOfWatchRewardUnlockDialogCharactor", &M::onFinishOfWatchRewardUnlockDialogCharactor);
  t.Field("onFailOfWatchRewardUnlockDialogCharactor", &M::onFailOfWatchRewardUnlockDialogCharactor);
  t.Field("onFinishOfWatchRewardXXX", &M::onFinishOfWatchRewardXXX);
  t.Field("onFailOfWatchRewardXXX", &M::onFailOfWatchRewardXXX);
  t.Field("onFinishOfWatchRewardBonusCoin", &M::onFinishOfWatchRewardBonusCoin);
  t.Field("onFailOfWatchRewardBonusCoin", &M::onFailOfWatchRewardBonusCoin);
  t.Field("onFinishOfWatchRewardAdd2Booster", &M::onFinishOfWatchRewardAdd2Booster);
  t.Field("onFailOfWatchRewardAdd2Booster", &M::onFailOfWatchRewardAdd2Booster);
  t.Field("item_id", &M::item_id).Private();
  // The one event here with an argument, the character id; the other registered events carry none.
  t.Field("onFinishOfWatchRewardUnlockCharactorOnShop", &M::onFinishOfWatchRewardUnlockCharactorOnShop);
  t.Field("onFailOfWatchRewardUnlockCharactorOnShop", &M::onFailOfWatchRewardUnlockCharactorOnShop);
  t.Field("_wasPaused", &M::_wasPaused).Private();
  // Registered through its getter and setter, since the backing field rewardCountThisLevel_ is not
  // registered itself.
  t.Property("rewardCountThisLevel", &M::rewardCountThisLevel, &M::setRewardCountThisLevel);

  t.Method("IsLoadInterstitial", &M::IsLoadInterstitial);
  t.Method("isRewardedVideoAvailable", &M::isRewardedVideoAvailable);
  t.Method("ShowInterstitial", &M::ShowInterstitial);
  // The names in braces follow the order of the C++ parameters; keep both in step when a signature
  // changes.
  t.Method("ShowInterstitialFinishLevel", &M::ShowInterstitialFinishLevel, {"level", "placement", "isSkip"});
  t.Method("UpdateInterCappingByDay", &M::UpdateInterCappingByDay, {"dayPlayed"});
  t.Method("setCurrentLevel", &M::setCurrentLevel, {"value"});
  t.Method("ShowRewardedAdGetLastPercentOfLockedCharactor", &M::ShowRewardedAdGetLastPercentOfLockedCharactor);
  t.Method("ShowRewardedUnlockDialogCharactor", &M::ShowRewardedUnlockDialogCharactor);
  t.Method("ShowRewardedXXX", &M::ShowRewardedXXX);
  t.Method("ShowRewardedBonusCoin", &M::ShowRewardedBonusCoin);
  t.Method("ShowRewardedUnlockCharactorOnShop", &M::ShowRewardedUnlockCharactorOnShop, {"id"});
  t.Method("ShowRewardedAdd2Booster", &M::ShowRewardedAdd2Booster);
  t.Method("ShowRewardedAdGetMissionAgain", &M::ShowRewardedAdGetMissionAgain);
  t.Method("ResetRewardCountThisLevel", &M::ResetRewardCountThisLevel);
  t.Method("InitializeBannerAds", &M::InitializeBannerAds);
  t.Method("ShowBaner", &M::ShowBaner);
  t.Method("HideBaner", &M::HideBaner);
  t.Method("TrackEvent", &M::TrackEvent, {"eventName"});
}

SKATE_REGISTER_TYPE(MaxInstances)

}  // namespace skate
