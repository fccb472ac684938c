#pragma once
// The services of a device without network, and the hub's set until another is installed: the ad
// SDK starts but no ad loads, the store does not start, fetches fail, no push token comes, analytics
// and attribution take their reports and send nothing, there is no vibrator, and the build is a
// release build outside any editor. Answers come at the service pump like any service's.

#include <memory>

#include "engine/services/service_set.h"

namespace engine {

class Services;
class OfflineAdMediation;
class OfflinePrimaryAnalytics;
class OfflineRemoteConfig;
class OfflinePushMessaging;
class OfflinePurchaseStore;
class OfflineInstallAttribution;
class OfflineSecondAnalytics;
class OfflineVibration;
class OfflineReachability;
class OfflineMemoryHooks;
class OfflineBuildFlags;

class OfflineServices : public ServiceSet {
 public:
  explicit OfflineServices(Services& hub);
  ~OfflineServices() override;

  AdMediation& ads() override;
  InstallAttribution& attribution() override;
  PrimaryAnalytics& analytics() override;
  RemoteConfig& remoteConfig() override;
  PushMessaging& push() override;
  SecondAnalytics& secondAnalytics() override;
  PurchaseStore& store() override;
  Vibration& vibration() override;
  Reachability& reachability() override;
  MemoryHooks& memory() override;
  BuildFlags& build() override;

 private:
  std::unique_ptr<OfflineAdMediation> ads_;
  std::unique_ptr<OfflineInstallAttribution> attribution_;
  std::unique_ptr<OfflinePrimaryAnalytics> analytics_;
  std::unique_ptr<OfflineRemoteConfig> remoteConfig_;
  std::unique_ptr<OfflinePushMessaging> push_;
  std::unique_ptr<OfflineSecondAnalytics> secondAnalytics_;
  std::unique_ptr<OfflinePurchaseStore> store_;
  std::unique_ptr<OfflineVibration> vibration_;
  std::unique_ptr<OfflineReachability> reachability_;
  std::unique_ptr<OfflineMemoryHooks> memory_;
  std::unique_ptr<OfflineBuildFlags> build_;
};

}  // namespace engine
