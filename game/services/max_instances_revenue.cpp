// The ad manager's revenue reports: every paid impression goes as "ad_impression" to the primary
// analytics service (from every build) and as ad revenue to the install-attribution service;
// interstitial, rewarded and banner impressions also as "custom_ad_impression".

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/install_attribution.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/services.h"
#include "game/services/impression_data.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"

namespace skate {
namespace {

using engine::AnalyticsParameter;
using engine::Log;

}  // namespace

// Sends one paid impression to two services from the same info. The analytics call goes straight
// to services() and not through Nimbral(), so it is made even when there is no manager. The
// revenue is passed on as the callback gave it and labelled USD in both reports; no conversion
// happens here.
void MaxInstances::TrackRevenue(const engine::AdInfo& info) {
  Log::Info("Track revenue");
  services().analytics().LogEvent(
      "ad_impression",
      {AnalyticsParameter::Text("ad_platform", "SelDra"), AnalyticsParameter::Text("ad_unit_name", info.adUnitIdentifier),
       AnalyticsParameter::Text("ad_format", info.adFormat), AnalyticsParameter::Floating("value", info.revenue),
       AnalyticsParameter::Text("currency", "USD"), AnalyticsParameter::Text("ad_source", info.networkName)});
  engine::AttributionAdRevenue revenue;
  revenue.monetizationNetwork = info.networkName;
  revenue.mediationNetwork = engine::MediationNetwork::AdMediation;
  revenue.currency = "USD";
  revenue.revenue = info.revenue;
  // The keys differ from those of the analytics event: the ad unit goes as "ad_unit" instead of
  // "ad_unit_name", the format as "ad_type" instead of "ad_format". Placement and country are
  // fixed texts in this report, whereas ReportImpression reads them from the info and the SDK
  // configuration.
  services().attribution().LogAdRevenue(revenue, {{"ad_platform", "SelDra"},
                                                  {"ad_source", info.networkName},
                                                  {"ad_unit", info.adUnitIdentifier},
                                                  {"ad_type", info.adFormat},
                                                  {"placement", "default_placement"},
                                                  {"country", "VN"}});
}

// The adFormat label comes from the caller and takes the place of info.adFormat, so a rewarded ad
// is reported as "video_reward" whatever the SDK calls it. With no manager the filled data is
// dropped.
void MaxInstances::ReportImpression(const engine::AdInfo& info, const char* adFormat) {
  ImpressionData data;
  data.CountryCode = services().ads().Configuration().countryCode;
  data.NetworkName = info.networkName;
  data.AdUnitIdentifier = info.adUnitIdentifier;
  data.Placement = info.placement;
  data.Revenue = info.revenue;
  data.AdFormat = adFormat;
  if (NimbralManager* n = Nimbral()) n->ADS_RevenuePain(data);
}

// Ends at TrackRevenue: this handler passes no ImpressionData to the manager, unlike the other
// three.
void MaxInstances::OnAoaRevenuePaidEvent(const engine::AdCallback& c) {
  Log::Info("[AOA] Revenue paid");
  TrackRevenue(c.info);
}

void MaxInstances::OnInterstitialRevenuePaidEvent(const engine::AdCallback& c) {
  Log::Info("Interstitial revenue paid");
  TrackRevenue(c.info);
  ReportImpression(c.info, "interstitial");
}

void MaxInstances::OnRewardedAdRevenuePaidEvent(const engine::AdCallback& c) {
  ReportImpression(c.info, "video_reward");
  Log::Info("Rewarded ad revenue paid");
  TrackRevenue(c.info);
}

void MaxInstances::OnBannerAdRevenuePaidEvent(const engine::AdCallback& c) {
  Log::Info("Banner ad revenue paid");
  ReportImpression(c.info, "Banner");
  Log::Info("Banner ad revenue paid");
  TrackRevenue(c.info);
}

}  // namespace skate
