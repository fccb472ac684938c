// The ad manager's banner: created once at the bottom centre when the formats are set up, shown
// each time the SDK reports a loaded banner while ads are allowed and no-ads was not bought.

#include <exception>

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/services.h"
#include "game/services/ad_log_text.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"
#include "game/services/no_ads_manager.h"

namespace skate {
namespace {

using engine::AdEvent;
using engine::AdFormat;
using engine::Log;

constexpr float kBannerShowDelay = 0.1f;  // s of game time from a show request to the SDK call

}  // namespace

void MaxInstances::InitializeBannerAds() {
  Subscribe(AdFormat::Banner, AdEvent::Loaded, &MaxInstances::OnBannerAdLoadedEvent);
  Subscribe(AdFormat::Banner, AdEvent::LoadFailed, &MaxInstances::OnBannerAdFailedEvent);
  Subscribe(AdFormat::Banner, AdEvent::Clicked, &MaxInstances::OnBannerAdClickedEvent);
  Subscribe(AdFormat::Banner, AdEvent::RevenuePaid, &MaxInstances::OnBannerAdRevenuePaidEvent);
  if (NimbralManager* n = Nimbral()) n->AdsBanner_CallLoad();
  engine::AdMediation& ads = services().ads();
  const std::string unit = UnitId(AdFormat::Banner);
  ads.CreateBanner(unit, engine::BannerPosition::BottomCenter);
  ads.SetBannerExtraParameter(unit, "adaptive_banner", "false");
  ads.SetBannerBackgroundColor(unit, engine::Color::White());
}

void MaxInstances::ShowBaner() {
  Log::Info("Druvik: Show Banner");
  if (!NoAdsManager::AdsAllowed() || NoAdsManager::IsNoAds()) return;
  try {
    StopRoutine(showBanner_Cor);
    showBanner_Cor = {};
    isBannerShowing = false;
    showBanner_Cor = StartRoutine(ShowBanner_Cor());
    isBannerShowing = true;
  } catch (const std::exception& e) {
    Log::Error("Lỗi ShowBanner:" + QuoteAdText(services(), e.what()));
    if (NimbralManager* n = Nimbral()) n->AdsBanner_DisplayFail();
  }
}

engine::Routine MaxInstances::ShowBanner_Cor() {
  co_await engine::Seconds(kBannerShowDelay);
  showBanner_Cor = {};
  // A hide that comes before the queue runs still wins: the banner stays off for a no-ads player.
  services().mainThread().Enqueue(handle(), [this] {
    if (isBannerShowing) services().ads().ShowBanner(UnitId(AdFormat::Banner));
  });
}

void MaxInstances::HideBaner() {
  StopRoutine(showBanner_Cor);
  showBanner_Cor = {};
  services().ads().HideBanner(UnitId(AdFormat::Banner));
  Log::Info("Druvik: Hide Banner");
  isBannerShowing = false;
}

void MaxInstances::OnBannerAdLoadedEvent(const engine::AdCallback& /*c*/) {
  Log::Info("Banner ad loaded");
  if (NimbralManager* n = Nimbral()) {
    n->AdsBanner_LoadDone();
    if (isBannerShowing) n->AdsBanner_DisplaySuccess();
  }
  ShowBaner();
}

void MaxInstances::OnBannerAdFailedEvent(const engine::AdCallback& c) {
  Log::Info("Banner ad failed to load with error code: " + QuoteAdText(services(), c.error.code));
  if (NimbralManager* n = Nimbral()) n->AdsBanner_LoadFail_System();
}

void MaxInstances::OnBannerAdClickedEvent(const engine::AdCallback& /*c*/) { Log::Info("Banner ad clicked"); }

}  // namespace skate
