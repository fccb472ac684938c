#pragma once
// The second analytics service: named events with their parameters as one JSON text, and revenue
// reports. Its callers:
//
//   the start-up hook (QuillonActivator), before the first scene: Activate with the build's API key
//     and handleFirstActivationAsUpdate = false
//   the second-analytics manager (QuillonManager) when its object is created: Activate with its own
//     key and logs on exactly in a development build; its event methods: ReportEvent; its revenue
//     reports: ReportAdRevenue or ReportRevenue, each followed by SendEventsBuffer
//   the analytics bridge (AnalyticsBridge) and the purchase manager (IAPManager): ReportEvent, and
//     for purchases ReportRevenue then SendEventsBuffer
//
// API keys are secrets: never logged or journaled. Nothing answers.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/type_macros.h"

namespace engine {

struct SecondAnalyticsConfig {
  std::string apiKey;
  std::optional<bool> handleFirstActivationAsUpdate;  // unset: the service's default
  std::optional<bool> logs;                           // the service's own logging; unset: default
};

enum class SecondAnalyticsAdType { Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other };
SKATE_DECLARE_ENUM(SecondAnalyticsAdType)

struct SecondAnalyticsAdRevenue {
  double amount = 0;
  std::string currency = "USD";
  std::string adNetwork;
  SecondAnalyticsAdType adType = SecondAnalyticsAdType::Other;
  std::string adUnitId;
};

struct SecondAnalyticsRevenue {
  int64_t priceMicros = 0;  // the price in millionths of the currency unit
  std::string currency;     // ISO 4217 code
  std::string productId;
  int quantity = 1;
};

class SecondAnalytics {
 public:
  virtual ~SecondAnalytics() = default;

  virtual void Activate(const SecondAnalyticsConfig& config) = 0;
  virtual void ReportEvent(const std::string& name, const std::string& json) = 0;
  virtual void ReportAdRevenue(const SecondAnalyticsAdRevenue& revenue) = 0;
  virtual void ReportRevenue(const SecondAnalyticsRevenue& revenue) = 0;
  // Sends the buffered events now.
  virtual void SendEventsBuffer() = 0;
};

}  // namespace engine
