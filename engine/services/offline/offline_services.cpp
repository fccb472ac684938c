/*
 * Builds one offline object per service when the set is constructed and hands out references to
 * them through the service interfaces. The set owns the objects, so a reference obtained here must
 * not be used after the set is gone.
 */
#include "engine/services/offline/offline_services.h"

#include "engine/services/offline/offline_ad_mediation.h"
#include "engine/services/offline/offline_build_flags.h"
#include "engine/services/offline/offline_install_attribution.h"
#include "engine/services/offline/offline_memory_hooks.h"
#include "engine/services/offline/offline_primary_analytics.h"
#include "engine/services/offline/offline_purchase_store.h"
#include "engine/services/offline/offline_push_messaging.h"
#include "engine/services/offline/offline_reachability.h"
#include "engine/services/offline/offline_remote_config.h"
#include "engine/services/offline/offline_second_analytics.h"
#include "engine/services/offline/offline_vibration.h"

namespace engine {

// Only some services take the hub. OfflineRemoteConfig, for one, just stores the reference here
// and first uses it when a call has a callback to queue.
OfflineServices::OfflineServices(Services& hub)
    : ads_(std::make_unique<OfflineAdMediation>(hub)),
      attribution_(std::make_unique<OfflineInstallAttribution>()),
      analytics_(std::make_unique<OfflinePrimaryAnalytics>(hub)),
      remoteConfig_(std::make_unique<OfflineRemoteConfig>(hub)),
      push_(std::make_unique<OfflinePushMessaging>(hub)),
      secondAnalytics_(std::make_unique<OfflineSecondAnalytics>()),
      store_(std::make_unique<OfflinePurchaseStore>(hub)),
      vibration_(std::make_unique<OfflineVibration>()),
      reachability_(std::make_unique<OfflineReachability>()),
      memory_(std::make_unique<OfflineMemoryHooks>()),
      build_(std::make_unique<OfflineBuildFlags>()) {}

// Defaulted here because deleting through the unique_ptr members needs the complete classes, which
// the header only declares.
OfflineServices::~OfflineServices() = default;

// The accessors dereference without a check: the constructor fills every pointer and no method
// resets one. Converting to the interface type also needs the full class definitions included
// above.
AdMediation& OfflineServices::ads() { return *ads_; }
InstallAttribution& OfflineServices::attribution() { return *attribution_; }
PrimaryAnalytics& OfflineServices::analytics() { return *analytics_; }
RemoteConfig& OfflineServices::remoteConfig() { return *remoteConfig_; }
PushMessaging& OfflineServices::push() { return *push_; }
SecondAnalytics& OfflineServices::secondAnalytics() { return *secondAnalytics_; }
PurchaseStore& OfflineServices::store() { return *store_; }
Vibration& OfflineServices::vibration() { return *vibration_; }
Reachability& OfflineServices::reachability() { return *reachability_; }
MemoryHooks& OfflineServices::memory() { return *memory_; }
BuildFlags& OfflineServices::build() { return *build_; }

}  // namespace engine
