#pragma once
// A service scenario: how every scripted service answers in one run. A data asset
// ({"type": "ServiceScenario", "fields": {...}}); the main job's is services/local.json. Each section
// is optional and defaults to a service that simply works: ads load and show, fetches succeed, the
// store starts with no products, the network is up.
//
// The answers follow from the scenario alone: no randomness, so one scenario gives one set of
// answers, and the game's random stream is never drawn from.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/answer_schedule.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/reachability.h"
#include "engine/services/scripted/ad_script.h"
#include "engine/services/scripted/remote_config_script.h"
#include "engine/services/scripted/store_script.h"

namespace engine {

struct BuildScript : Record {
  SKATE_TYPE(BuildScript, Record)

  bool developmentBuild = false;
  bool editor = false;

  static void Bind(TypeBuilder<BuildScript>& t);
};

// A span of the run without network, in seconds on the scenario's clock since the set was installed.
struct OfflineWindow : Record {
  SKATE_TYPE(OfflineWindow, Record)

  float from = 0;
  float until = 0;

  static void Bind(TypeBuilder<OfflineWindow>& t);
};

struct NetworkScript : Record {
  SKATE_TYPE(NetworkScript, Record)

  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;  // outside the windows
  std::vector<OfflineWindow> offline;

  static void Bind(TypeBuilder<NetworkScript>& t);
};

struct AnalyticsScript : Record {
  SKATE_TYPE(AnalyticsScript, Record)

  DependencyStatus dependencyStatus = DependencyStatus::Available;
  float dependencyAfter = 0;  // s after the check is asked for; negative: never answered
  int dependencyAfterFrames = 1;

  static void Bind(TypeBuilder<AnalyticsScript>& t);
};

struct PushMessageScript : Record {
  SKATE_TYPE(PushMessageScript, Record)

  float at = 0;  // s since the set was installed
  std::string from;
  std::string messageId;

  static void Bind(TypeBuilder<PushMessageScript>& t);
};

struct PushScript : Record {
  SKATE_TYPE(PushScript, Record)

  std::string token;     // the device's registration token (secret); empty: none is issued
  float tokenAfter = 0;  // s after the first token subscription
  std::vector<PushMessageScript> messages;

  static void Bind(TypeBuilder<PushScript>& t);
};

struct VibrationScript : Record {
  SKATE_TYPE(VibrationScript, Record)

  int osVersion = 34;
  bool hasVibrator = true;

  static void Bind(TypeBuilder<VibrationScript>& t);
};

class ServiceScenario : public DataAsset {
  SKATE_TYPE(ServiceScenario, DataAsset)

 public:
  ServiceClock clock = ServiceClock::Real;  // the clock of every delay in the scenario
  BuildScript build;
  NetworkScript network;
  AdsScript ads;
  AnalyticsScript analytics;
  RemoteConfigScript remoteConfig;
  PushScript push;
  StoreScript store;
  VibrationScript vibration;

  static constexpr const char* kMainJobPath = "services/local.json";

  static void Bind(TypeBuilder<ServiceScenario>& t);
};

}  // namespace engine
