#pragma once
// Ad mediation without network: the SDK reports itself ready (with no country), every load and every
// banner fails with "NoNetwork", and a show meets no ad ("AdNotReady").

#include "engine/services/ad_callbacks.h"
#include "engine/services/ad_mediation.h"

namespace engine {

class Services;

class OfflineAdMediation : public AdMediation {
 public:
  explicit OfflineAdMediation(Services& hub) : hub_(hub) {}

  SubscriptionToken SubscribeSdkInitialized(SdkReadyHandler handler) override;
  SubscriptionToken Subscribe(AdFormat format, AdEvent event, AdHandler handler) override;
  void Unsubscribe(SubscriptionToken token) override { callbacks_.Remove(token); }

  void SetSdkKey(std::string_view) override {}
  void Initialize() override;
  AdSdkConfiguration Configuration() override { return {}; }
  void ShowMediationDebugger() override {}

  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat, const std::string&) override { return false; }
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
            const std::string& customData) override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, const Color&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}

 private:
  void Answer(AdCallback callback);

  Services& hub_;
  AdCallbacks callbacks_;
};

}  // namespace engine
