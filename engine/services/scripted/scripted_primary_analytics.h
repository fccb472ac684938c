#pragma once
// The primary analytics service: the dependency check answers as the scenario's "analytics" section
// says; events, parameters and switches are journaled ("parameters" as one JSON object, in order,
// integers and floating values as numbers).

#include "engine/services/primary_analytics.h"
#include "engine/services/scripted/service_scenario.h"

namespace engine {

class ScriptedContext;

class ScriptedPrimaryAnalytics : public PrimaryAnalytics {
 public:
  ScriptedPrimaryAnalytics(ScriptedContext& context, AnalyticsScript script);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetLogLevel(ServiceLogLevel level) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  static std::string ParametersText(const std::vector<AnalyticsParameter>& parameters);

 private:
  ScriptedContext& ctx_;
  AnalyticsScript script_;
};

}  // namespace engine
