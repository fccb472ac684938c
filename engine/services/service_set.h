#pragma once
// One implementation of every outside service, installed in a world's service hub together
// (Services::Install<Set>): the offline set of a device without network, or the scripted set that tests
// and the main job drive from a scenario.

#include "engine/services/ad_mediation.h"
#include "engine/services/build_flags.h"
#include "engine/services/install_attribution.h"
#include "engine/services/memory_hooks.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/purchase_store.h"
#include "engine/services/push_messaging.h"
#include "engine/services/reachability.h"
#include "engine/services/remote_config.h"
#include "engine/services/second_analytics.h"
#include "engine/services/vibration.h"

namespace engine {

class ServiceSet {
 public:
  virtual ~ServiceSet() = default;

  virtual AdMediation& ads() = 0;
  virtual InstallAttribution& attribution() = 0;
  virtual PrimaryAnalytics& analytics() = 0;
  virtual RemoteConfig& remoteConfig() = 0;
  virtual PushMessaging& push() = 0;
  virtual SecondAnalytics& secondAnalytics() = 0;
  virtual PurchaseStore& store() = 0;
  virtual Vibration& vibration() = 0;
  virtual Reachability& reachability() = 0;
  virtual MemoryHooks& memory() = 0;
  virtual BuildFlags& build() = 0;
};

}  // namespace engine
