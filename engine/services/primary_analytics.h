#pragma once
// The primary analytics service, which also serves remote configuration (remote_config.h) and push
// messaging (push_messaging.h). Its callers:
//
//   the remote-configuration manager (NimbralManager) at start-up: CheckAndFixDependencies, and once
//     the service is available SetAnalyticsCollectionEnabled, SetLogLevel(Debug) and
//     SetUserProperty("allow_personalized_ads", "YES" or "NO")
//   the analytics event methods of that manager, the analytics bridge (AnalyticsBridge), the ad
//     manager ("ad_impression", "Ad_inter_failed_to_load") and the purchase manager (IAPManager):
//     LogEvent with a name alone or with typed parameters in their order
//
// The dependency check completes later, on the service's own thread: the completion must hand its
// work to the main thread (MainThreadQueue) before touching the game.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/reflect/type_macros.h"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
SKATE_DECLARE_ENUM(DependencyStatus)

// The service's own log level (what the service itself writes to the device log).
enum class ServiceLogLevel { Verbose, Debug, Info, Warning, Error, Assert };
SKATE_DECLARE_ENUM(ServiceLogLevel)

// One event parameter: text, 64-bit integer or floating.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
  static AnalyticsParameter Integer(std::string name, int64_t value) { return {std::move(name), value}; }
  static AnalyticsParameter Floating(std::string name, double value) { return {std::move(name), value}; }

  // The value as written in journals and reports: the text, or the number's shortest form.
  std::string ValueText() const;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class PrimaryAnalytics {
 public:
  virtual ~PrimaryAnalytics() = default;

  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetLogLevel(ServiceLogLevel level) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace engine
