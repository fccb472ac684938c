#pragma once
// The ad-mediation SDK: one account key, four formats (interstitial, rewarded, banner, app-open) and
// their callbacks. The game's ad manager (MaxInstances) is its one caller:
//
//   start-up    SubscribeSdkInitialized, SetSdkKey, Initialize; once ready, per format Subscribe to
//               the callbacks it handles; ShowMediationDebugger on request
//   loading     Load(format, unit) after IsReady(format, unit) said no (the unit id is the format's
//               Android or iOS id, chosen by the caller at each call)
//   showing     Show(format, unit) for interstitial and rewarded without placement, for app-open with
//               the placement ("app_resume", "first_open"); Configuration().countryCode at each
//               revenue report
//   banner      CreateBanner(unit, BottomCenter), SetBannerExtraParameter(unit, "adaptive_banner",
//               "false"), SetBannerBackgroundColor(unit, white), ShowBanner(unit), HideBanner(unit)
//
// Every callback comes later than the call that caused it, at the frame loop's service pump, on the
// main thread. A shown full-screen ad answers Displayed then Hidden (with RewardReceived in between
// for a rewarded ad that granted its reward), or DisplayFailed; RevenuePaid follows a paid impression.
// Showing consumes the loaded ad: IsReady is false from the Show call until the next Loaded.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/subscription_list.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };
SKATE_DECLARE_ENUM(AdFormat)
inline constexpr int kAdFormatCount = 4;

// The per-format callbacks. Clicked comes for rewarded ads and banners, RewardReceived for rewarded
// ads only; banners have no Displayed, DisplayFailed or Hidden.
enum class AdEvent { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, Clicked, RewardReceived, RevenuePaid };
SKATE_DECLARE_ENUM(AdEvent)
inline constexpr int kAdEventCount = 8;

enum class BannerPosition { TopCenter, BottomCenter };
SKATE_DECLARE_ENUM(BannerPosition)

// The SDK's description of a loaded or shown ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;            // the SDK's text of the format: "INTER", "REWARDED", "BANNER", "APP_OPEN"
  std::string networkName;         // the network that served the ad
  std::string placement;           // the placement given to Show (empty when none)
  std::string creativeIdentifier;
  double revenue = 0;              // US dollars of this impression (RevenuePaid); 0 elsewhere
};

struct AdError {
  std::string code;     // the error-code name ("NoFill", "NoNetwork", "AdNotReady", ...)
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdSdkConfiguration {
  std::string countryCode;  // ISO 3166 two-letter code of the player's country; empty when unknown
};

// What one per-format callback carries; the parts an event does not use stay empty.
struct AdCallback {
  AdFormat format = AdFormat::Interstitial;
  AdEvent event = AdEvent::Loaded;
  std::string adUnitId;
  AdInfo info;      // all but LoadFailed
  AdError error;    // LoadFailed, DisplayFailed
  AdReward reward;  // RewardReceived
};

class AdMediation {
 public:
  using SdkReadyHandler = std::function<void(const AdSdkConfiguration&)>;
  using AdHandler = std::function<void(const AdCallback&)>;

  virtual ~AdMediation() = default;

  // --- callbacks (removed with Unsubscribe) ---
  virtual SubscriptionToken SubscribeSdkInitialized(SdkReadyHandler handler) = 0;
  virtual SubscriptionToken Subscribe(AdFormat format, AdEvent event, AdHandler handler) = 0;
  virtual void Unsubscribe(SubscriptionToken token) = 0;

  // --- start-up ---
  // The account's SDK key: a secret, never logged or journaled.
  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  // Starts the SDK (no list of ad units is given); SdkInitialized answers once it is ready.
  virtual void Initialize() = 0;
  virtual AdSdkConfiguration Configuration() = 0;
  virtual void ShowMediationDebugger() = 0;

  // --- interstitial, rewarded and app-open units ---
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = {},
                    const std::string& customData = {}) = 0;

  // --- banners: creating one starts its loading; the SDK reports each banner it loads ---
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

// The SDK's format text of AdInfo::adFormat.
const char* AdFormatText(AdFormat format);

}  // namespace engine
