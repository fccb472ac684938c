#pragma once
// The ad-mediation SDK as its "ads" script says (ad_script.h): ready after a delay or never, each
// load and each show answered step by step, banners loaded and refreshed, the application sent to
// the background and back around an ad where the script says so. The SDK key is kept for tests to
// compare (sdkKey()) and never journaled.
//
// Rules of the SDK it keeps: a load before the SDK is ready fails ("SdkNotInitialized"); showing an
// ad that is not loaded fails to display ("AdNotReady"); a show consumes the loaded ad.

#include <map>
#include <string>
#include <utility>

#include "engine/services/ad_callbacks.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/scripted/ad_script.h"

namespace engine {

class ScriptedContext;

class ScriptedAdMediation : public AdMediation {
 public:
  ScriptedAdMediation(ScriptedContext& context, AdsScript script);

  SubscriptionToken SubscribeSdkInitialized(SdkReadyHandler handler) override;
  SubscriptionToken Subscribe(AdFormat format, AdEvent event, AdHandler handler) override;
  void Unsubscribe(SubscriptionToken token) override;

  void SetSdkKey(std::string_view sdkKey) override;
  void Initialize() override;
  AdSdkConfiguration Configuration() override;
  void ShowMediationDebugger() override;

  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) override;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
            const std::string& customData) override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // For tests.
  const std::string& sdkKey() const { return sdkKey_; }
  bool isInitialized() const { return initialized_; }
  bool isBannerShowing(const std::string& adUnitId) const;

 private:
  const AdLoadScript& NextLoad(AdFormat format);
  const AdShowScript& NextShow(AdFormat format);
  void LoadBanner(const std::string& adUnitId, float extraDelay);
  void Raise(AdCallback callback) { callbacks_.Raise(callback); }

  ScriptedContext& ctx_;
  AdsScript script_;
  AdCallbacks callbacks_;
  std::string sdkKey_;
  bool initialized_ = false;
  int loadsTaken_[kAdFormatCount] = {};
  int showsTaken_[kAdFormatCount] = {};
  std::map<std::pair<AdFormat, std::string>, AdInfo> ready_;  // loaded and not yet shown
  std::map<std::string, bool> bannerShowing_;                 // created banners
};

}  // namespace engine
