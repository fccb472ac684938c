// The ad manager's app-open ads: the "first_open" and "app_resume" placements behind their switches,
// never while another full-screen ad is on screen, and the return-to-game rule.

#include <fmt/format.h>

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "game/services/ad_log_text.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"
#include "game/services/no_ads_manager.h"
#include "game/services/plugin_manager.h"

namespace skate {
namespace {

using engine::AdFormat;
using engine::Log;

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

void RunOnce(std::function<void()>& continuation) {
  std::function<void()> taken = std::move(continuation);
  continuation = nullptr;
  if (taken) taken();
}

}  // namespace

void MaxInstances::ShowAppOpenAd(const std::string& placement, std::function<void()> onClosed) {
  const std::string quoted = QuoteAdText(services(), placement);
  bool started = false;
  try {
    const bool noAds = NoAdsManager::IsNoAds();
    Log::Info(fmt::format(
        "[AOA] ShowAppOpenAd called | placement={0} | IsNoAds={1} | showingAds={2} | isShowingAoa={3} | "
        "isAoaReady={4} | MaxReady={5}",
        quoted, TrueFalse(noAds), TrueFalse(showingAds), TrueFalse(isShowingAoa), TrueFalse(isAoaReady),
        TrueFalse(services().ads().IsReady(AdFormat::AppOpen, AoaAdUnitId()))));
    if (noAds || showingAds || isShowingAoa) {
      Log::Info("[AOA] Skip: NoAds hoặc đang show ads khác");
      RunOnce(onClosed);
      return;
    }
    const bool firstOpen = placement == "first_open";
    if (!(firstOpen ? Plugin().AOA_FirstOpen : Plugin().AOA_SwitchApps)) {
      Log::Info(firstOpen ? "[AOA] Skip: AOA_FirstOpen = false" : "[AOA] Skip: AOA_SwitchApps = false");
      RunOnce(onClosed);
      return;
    }
    if (!IsAoaReady()) {
      Log::Info("[AOA] Not ready, skip show");
      LoadAppOpenAd();
      RunOnce(onClosed);
      return;
    }
    onAoaClosed = std::move(onClosed);
    onClosed = nullptr;
    isShowingAoa = showingAds = true;
    started = true;
    Log::Info("[AOA] Showing AppOpen Ad | placement: " + quoted);
    if (NimbralManager* n = Nimbral()) n->AdsAOA_CallShow(placement);
    services().ads().Show(AdFormat::AppOpen, AoaAdUnitId(), placement);
  } catch (const std::exception& e) {
    // Nothing reached the screen: the request ends here, with its continuation run once.
    Log::Error("[AOA] ShowAppOpenAd error: " + QuoteAdText(services(), e.what()));
    if (started) {
      isShowingAoa = false;
      RefreshShowingAds();
      RunOnce(onAoaClosed);
    }
    RunOnce(onClosed);
  }
}

void MaxInstances::OnAoaDisplayedEvent(const engine::AdCallback& /*c*/) {
  Log::Info("[AOA] Displayed");
  isAoaReady = false;
}

void MaxInstances::OnAoaDisplayFailedEvent(const engine::AdCallback& c) {
  Log::Warning("[AOA] Display failed: " + QuoteAdText(services(), c.error.code));
  isAoaReady = false;
  EndAppOpenShow();
}

void MaxInstances::OnAoaHiddenEvent(const engine::AdCallback& /*c*/) {
  Log::Info("[AOA] Hidden (closed)");
  EndAppOpenShow();
}

// Clears the flags, asks for the next ad and runs the continuation once, also when the next load
// cannot be asked for.
void MaxInstances::EndAppOpenShow() {
  isShowingAoa = false;
  RefreshShowingAds();
  try {
    LoadAppOpenAd();
  } catch (const std::exception& e) {
    Log::Error("[AOA] LoadAppOpenAd error: " + QuoteAdText(services(), e.what()));
  }
  RunOnce(onAoaClosed);
}

void MaxInstances::OnApplicationPause(bool paused) {
  if (paused) {
    _wasPaused = true;
    return;
  }
  if (!_wasPaused) return;
  _wasPaused = false;
  // Counted from the application's start, not from the moment it went to the background.
  const double sinceStart = engine::Time::realtimeSinceStartup();
  const PluginSettings& settings = Plugin();
  if (!settings.isFirstOpen_Done || showingAds || isShowingAoa ||
      sinceStart < static_cast<double>(settings.AOA_SwitchApps_Seconds))
    return;
  Log::Info("[AOA] Back to the game → ShowAppOpenAd(app_resume)");
  ShowAppOpenAd("app_resume");
}

}  // namespace skate
