#pragma once
// The scripted set of services: every service answers as a scenario says (service_scenario.h) and
// journals every call and answer (service_journal.h). Tests install it to drive the game's service
// code; the main job installs it with services/local.json.
//
//   engine::ScriptedServices& s = engine::ScriptedServices::Install(world, scenario);
//   s.ThrowNext("attribution.Start", "boom");              // the next Start throws
//   s.SetDelivery(engine::ServiceKind::RemoteConfig, engine::Delivery::WorkerThread);
//   ... frames ...
//   s.journal().Find("ads.Show");
//
// Answers come at the service pump, at least a frame after the call, unless SetDelivery asks for
// synchronous or worker-thread delivery.

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/scripted/scripted_ad_mediation.h"
#include "engine/services/scripted/scripted_build_flags.h"
#include "engine/services/scripted/scripted_context.h"
#include "engine/services/scripted/scripted_install_attribution.h"
#include "engine/services/scripted/scripted_memory_hooks.h"
#include "engine/services/scripted/scripted_primary_analytics.h"
#include "engine/services/scripted/scripted_purchase_store.h"
#include "engine/services/scripted/scripted_push_messaging.h"
#include "engine/services/scripted/scripted_reachability.h"
#include "engine/services/scripted/scripted_remote_config.h"
#include "engine/services/scripted/scripted_second_analytics.h"
#include "engine/services/scripted/scripted_vibration.h"
#include "engine/services/scripted/service_scenario.h"
#include "engine/services/service_set.h"

namespace engine {

class Services;
class World;

class ScriptedServices : public ServiceSet {
 public:
  ScriptedServices(Services& hub, const ServiceScenario& scenario);
  ~ScriptedServices() override;

  // Makes a set from the scenario and installs it in the world's hub.
  static ScriptedServices& Install(World& world, const ServiceScenario& scenario);
  // The same from a scenario file of the asset folder; nullptr (the loader logs why) when it cannot
  // be loaded, and the services in use stay.
  static ScriptedServices* InstallFromAsset(World& world, const std::string& path);
  // The installed scripted set of the world, or nullptr.
  static ScriptedServices* Of(World& world);

  AdMediation& ads() override { return ads_; }
  InstallAttribution& attribution() override { return attribution_; }
  PrimaryAnalytics& analytics() override { return analytics_; }
  RemoteConfig& remoteConfig() override { return remoteConfig_; }
  PushMessaging& push() override { return push_; }
  SecondAnalytics& secondAnalytics() override { return secondAnalytics_; }
  PurchaseStore& store() override { return store_; }
  Vibration& vibration() override { return vibration_; }
  Reachability& reachability() override { return reachability_; }
  MemoryHooks& memory() override { return memory_; }
  BuildFlags& build() override { return build_; }

  ScriptedAdMediation& scriptedAds() { return ads_; }
  ScriptedInstallAttribution& scriptedAttribution() { return attribution_; }
  ScriptedSecondAnalytics& scriptedSecondAnalytics() { return secondAnalytics_; }
  ScriptedPurchaseStore& scriptedStore() { return store_; }
  ScriptedBuildFlags& scriptedBuild() { return build_; }

  ServiceJournal& journal() { return context_.journal(); }
  void ThrowNext(std::string_view method, std::string text) { context_.ThrowNext(method, std::move(text)); }
  void SetDelivery(ServiceKind service, Delivery delivery) { context_.SetDelivery(service, delivery); }
  // Waits for the answers handed to worker threads.
  void WaitForWorkers();

 private:
  Services& hub_;
  ScriptedContext context_;
  ScriptedAdMediation ads_;
  ScriptedInstallAttribution attribution_;
  ScriptedPrimaryAnalytics analytics_;
  ScriptedRemoteConfig remoteConfig_;
  ScriptedPushMessaging push_;
  ScriptedSecondAnalytics secondAnalytics_;
  ScriptedPurchaseStore store_;
  ScriptedVibration vibration_;
  ScriptedReachability reachability_;
  ScriptedMemoryHooks memory_;
  ScriptedBuildFlags build_;
};

}  // namespace engine
