#pragma once
// The second analytics service without network: events and revenue are taken and dropped.

#include "engine/services/second_analytics.h"

namespace engine {

class OfflineSecondAnalytics : public SecondAnalytics {
 public:
  void Activate(const SecondAnalyticsConfig&) override {}
  void ReportEvent(const std::string&, const std::string&) override {}
  void ReportAdRevenue(const SecondAnalyticsAdRevenue&) override {}
  void ReportRevenue(const SecondAnalyticsRevenue&) override {}
  void SendEventsBuffer() override {}
};

}  // namespace engine
