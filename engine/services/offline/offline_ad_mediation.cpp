/*
 * Answers load, banner and show requests with a failure, and start-up with readiness. These
 * answers go through the hub's schedule, so none arrives inside the call that asked. Handlers are
 * looked up on delivery, so one subscribed after the request but before the pump still hears it.
 */
#include "engine/services/offline/offline_ad_mediation.h"

#include "engine/services/services.h"

namespace engine {

SubscriptionToken OfflineAdMediation::SubscribeSdkInitialized(SdkReadyHandler handler) {
  SubscriptionToken token = hub_.NextToken();
  callbacks_.AddSdkInitialized(token, std::move(handler));
  return token;
}

SubscriptionToken OfflineAdMediation::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
  SubscriptionToken token = hub_.NextToken();
  callbacks_.Add(token, format, event, std::move(handler));
  return token;
}

void OfflineAdMediation::Initialize() {
  // Default timing means the next frame's pump at the earliest; the answer refers to this object,
  // which must still exist then.
  hub_.answers().Add({}, Delivery::Pump, [this] { callbacks_.RaiseSdkInitialized({}); });
}

void OfflineAdMediation::Answer(AdCallback callback) {
  hub_.answers().Add({}, Delivery::Pump, [this, callback = std::move(callback)] { callbacks_.Raise(callback); });
}

void OfflineAdMediation::Load(AdFormat format, const std::string& adUnitId) {
  Answer({format, AdEvent::LoadFailed, adUnitId, {}, {"NoNetwork", "The device is offline"}, {}});
}

void OfflineAdMediation::Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                              const std::string&) {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = AdFormatText(format);
  info.placement = placement;
  Answer({format, AdEvent::DisplayFailed, adUnitId, info, {"AdNotReady", "No ad is loaded"}, {}});
}

void OfflineAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition) {
  // Creating a banner counts as loading it, so the caller gets LoadFailed for the Banner format.
  Load(AdFormat::Banner, adUnitId);
}

}  // namespace engine
