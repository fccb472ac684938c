// The ad manager's interstitials: the two entries and their gates, the show step, the SDK's
// interstitial callbacks and the day capping.

#include <fmt/format.h>

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/install_attribution.h"
#include "engine/services/services.h"
#include "game/services/ad_log_text.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"
#include "game/services/no_ads_manager.h"
#include "game/services/plugin_manager.h"

namespace skate {
namespace {

using engine::AdFormat;
using engine::Log;

// The play day from which the last day value holds.
constexpr int kLastCappingDay = 7;

}  // namespace

void MaxInstances::ShowInterstitial() { RequestInterstitial(InterstitialPlace::None, "", false); }

void MaxInstances::ShowInterstitialFinishLevel(int /*level*/, const std::string& placement, bool isSkip) {
  RequestInterstitial(InterstitialPlace::finish_level, placement, isSkip);
}

void MaxInstances::RequestInterstitial(InterstitialPlace place, const std::string& placement, bool isSkip) {
  if (!NoAdsManager::AdsAllowed() || NoAdsManager::IsNoAds()) {
    RaiseInterstitialContinuation(place);
    return;
  }
  if (NimbralManager* n = Nimbral()) n->AdsInter_TriggerShow();
  interstitialPlace = place;
  const PluginSettings& settings = Plugin();
  if (timeShowInterValue > 0 || current_level < settings.levelStartShowInter) {
    Log::Info("ShowInterstitialpause");
    RaiseInterstitialContinuation(place);
    return;
  }
  try {
    placementInter = placementDisplay = placement;
    if (settings.isRemoveAllAds || isSkip) {
      Log::Info("ShowInterstitialskip_or_RemoveAddAds");
      RaiseInterstitialContinuation(place);
      return;
    }
    if (NimbralManager* n = Nimbral()) n->AdsInter_PassedLogic();
    services().mainThread().Enqueue(handle(), [this, place] { ShowInterstitialStep(place); });
  } catch (const std::exception& e) {
    FailInterstitialRequest(place, e);
  }
}

// Runs from the dispatch queue, a frame after the entry. With another interstitial of this manager
// still on screen the request is answered as with no ad loaded: the SDK shows one ad at a time.
void MaxInstances::ShowInterstitialStep(InterstitialPlace place) {
  bool started = false;
  try {
    if (!interstitialOnScreen_ && IsLoadInterstitial()) {
      interstitialOnScreen_ = place;
      started = true;
      showingAds = true;
      isLoadingAds = true;
      Log::Info("ShowInterstitialshow");
      if (NimbralManager* n = Nimbral()) n->AdsInter_CallShow();
      services().ads().Show(AdFormat::Interstitial, UnitId(AdFormat::Interstitial));
      return;
    }
    Log::Info("ShowInterstitialnot loaded!");
    if (NimbralManager* n = Nimbral()) n->AdsInter_NotAvailable();
    Log::Warning("Lỗi chưa load đc Inter");
    LoadInterstitial();
    RaiseInterstitialContinuation(place);
  } catch (const std::exception& e) {
    // The request must still end: the show that threw put nothing on screen.
    if (started) interstitialOnScreen_.reset();
    isLoadingAds = false;
    RefreshShowingAds();
    FailInterstitialRequest(place, e);
  }
}

void MaxInstances::FailInterstitialRequest(InterstitialPlace place, const std::exception& e) {
  interstitialPlace = place;
  Log::Error("Lỗi Inter: " + QuoteAdText(services(), e.what()));
  Log::Info("ShowInterstitialerror");
  RaiseInterstitialContinuation(place);
  if (NimbralManager* n = Nimbral()) n->AdsInter_ShowFailPostBug();
}

void MaxInstances::RaiseInterstitialContinuation(InterstitialPlace place) {
  if (place == InterstitialPlace::finish_level)
    onActionOfShowInterstitialFinishLevel.Invoke();
  else
    onActionOfShowInterstitial.Invoke();
}

void MaxInstances::OnInterstitialDisplayedEvent(const engine::AdCallback& /*c*/) {
  interstitialRetryAttempt = 0;
  isLoadingAds = false;
  Log::Info("Interstitial Displayed");
  services().attribution().SendEvent("vt_inters", {});
  if (NimbralManager* n = Nimbral()) n->AdsInter_Displayed();
}

void MaxInstances::OnInterstitialDismissedEvent(const engine::AdCallback& /*c*/) {
  const std::optional<InterstitialPlace> shown = interstitialOnScreen_;
  interstitialOnScreen_.reset();
  isStartWaitting_Inter = false;
  RefreshShowingAds();
  if (NimbralManager* n = Nimbral()) n->AdsInter_Closed();
  if (shown) RaiseInterstitialContinuation(*shown);
  Log::Info("Interstitial dismissed");
  LoadInterstitial();
  timeShowInterValue = static_cast<float>(Plugin().timeShowInter);
}

void MaxInstances::InterstitialFailedToDisplayEvent(const engine::AdCallback& c) {
  const std::optional<InterstitialPlace> shown = interstitialOnScreen_;
  interstitialOnScreen_.reset();
  isLoadingAds = isStartWaitting_Inter = false;
  placementStr = "failed";
  RefreshShowingAds();
  if (shown) RaiseInterstitialContinuation(*shown);
  Log::Info("Interstitial failed to display with error code: " + QuoteAdText(services(), c.error.code));
  LoadInterstitial();
  if (NimbralManager* n = Nimbral()) n->AdsInter_FailedToDisplay();
}

void MaxInstances::UpdateInterCappingByDay(int dayPlayed) {
  static constexpr int PluginSettings::*kDayValues[] = {
      &PluginSettings::timeShowInterDay2, &PluginSettings::timeShowInterDay3, &PluginSettings::timeShowInterDay4,
      &PluginSettings::timeShowInterDay5, &PluginSettings::timeShowInterDay6};
  const PluginSettings& settings = Plugin();
  int value = settings.timeShowInter;  // days 1 and before keep the interval
  if (dayPlayed >= kLastCappingDay)
    value = settings.timeShowInterDay7;
  else if (dayPlayed >= 2)
    value = settings.*kDayValues[dayPlayed - 2];
  Log::Info(fmt::format("[MaxInstances] Update Inter Capping for Day {0}: {1}s (old: {2}s)", dayPlayed, value,
                        settings.timeShowInter));
  // Stored as it is: -1 or 0 makes the next close restart the countdown already run out.
  if (PluginManager* p = PluginManager::ins()) p->timeShowInter = value;
}

}  // namespace skate
