#pragma once
// A world with scripted services and the main scene's service managers (plug-in manager, remote
// configuration and analytics, ad manager) made in code, with every continuation, finish and fail
// event of the ad manager written into one trace and the analytics events read from the journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/scripted/scripted_services.h"
#include "game/services/max_instances.h"
#include "game/services/nimbral_manager.h"
#include "game/services/no_ads_manager.h"
#include "game/services/plugin_manager.h"
#include "tests/engine/services/services_test.h"

namespace skate {

// The no-ads entitlement's launch wait is not part of these tests: they open or close the gate.
struct NoAdsManagerTestAccess {
  static void SetAdsAllowed(bool allowed) { NoAdsManager::SetAdsAllowed(allowed); }
};

}  // namespace skate

namespace skate::testing {

class AdServicesTest : public ServicesTest {
 protected:
  struct Managers {
    bool plugin = true;
    bool nimbral = true;
    bool ads = true;
  };

  void SetUp() override;
  void TearDown() override;

  // Installs the scenario and makes the managers, each on an object of its own name.
  engine::ScriptedServices& Start(Managers which);
  engine::ScriptedServices& Start() { return Start(Managers{}); }
  MaxInstances& AddAdManager(const std::string& name = "MaxInstances");
  // Runs until the ad manager has set up every format and its interstitial, rewarded and app-open
  // ads have loaded.
  void UntilAdsLoaded();
  // Ads allowed, the countdown run out: interstitial requests reach the show step.
  void OpenInterstitialGates();
  // Writes every continuation, finish and fail event of the manager into `trace` ("inter",
  // "inter finish_level", "finish BonusCoin", "finish UnlockCharactorOnShop 12", "fail XXX").
  void Watch(MaxInstances& manager);
  // The analytics events sent so far, by name, in order.
  std::vector<std::string> Sent() const;
  // The parameters text of the last event of that name ("" when none was sent).
  std::string ParametersOf(const std::string& event) const;
  size_t CountSent(const std::string& event) const;
  double Now() { return world().time().time; }

  engine::ScriptedServices* services = nullptr;
  PluginManager* plugin = nullptr;
  NimbralManager* nimbral = nullptr;
  MaxInstances* ads = nullptr;
  std::vector<std::string> trace;
};

}  // namespace skate::testing
