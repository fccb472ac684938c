#pragma once
// The second analytics service, journaling what it is told. The API keys of its activations are
// kept for tests to compare (apiKeys()) and never journaled.

#include <string>
#include <vector>

#include "engine/services/second_analytics.h"

namespace engine {

class ScriptedContext;

class ScriptedSecondAnalytics : public SecondAnalytics {
 public:
  explicit ScriptedSecondAnalytics(ScriptedContext& context);

  void Activate(const SecondAnalyticsConfig& config) override;
  void ReportEvent(const std::string& name, const std::string& json) override;
  void ReportAdRevenue(const SecondAnalyticsAdRevenue& revenue) override;
  void ReportRevenue(const SecondAnalyticsRevenue& revenue) override;
  void SendEventsBuffer() override;

  const std::vector<std::string>& apiKeys() const { return apiKeys_; }

 private:
  ScriptedContext& ctx_;
  std::vector<std::string> apiKeys_;
};

}  // namespace engine
