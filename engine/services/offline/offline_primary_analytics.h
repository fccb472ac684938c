#pragma once
// The primary analytics service without network: its library is present, so the dependency check
// reports it available; events are taken and dropped.

#include "engine/services/primary_analytics.h"

namespace engine {

class Services;

class OfflinePrimaryAnalytics : public PrimaryAnalytics {
 public:
  explicit OfflinePrimaryAnalytics(Services& hub) : hub_(hub) {}

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) override;
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetLogLevel(ServiceLogLevel) override {}
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}

 private:
  Services& hub_;
};

}  // namespace engine
