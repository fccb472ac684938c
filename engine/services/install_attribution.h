#pragma once
// The install-attribution service: it learns where the player came from and takes the game's ad
// reports. The ad manager (MaxInstances) starts it once, right after the ad SDK:
//
//   Initialize(devKey)        the developer key (a secret, never logged or journaled); no receiver
//                             for conversion data is given
//   SetDebugMode(true)        only when the manager's debug switch is on
//   Start()
//
// and then reports each displayed interstitial and rewarded ad with SendEvent("vt_inters" /
// "vt_rewarded", {}) and each paid impression with LogAdRevenue. Nothing answers: the calls return
// nothing and no callback follows. A call may throw; the caller catches it.

#include <string>
#include <string_view>

#include "engine/reflect/type_macros.h"
#include "engine/services/string_map.h"

namespace engine {

// The mediation platform that served an impression, in the attribution service's own terms.
// AdMediation is the engine's ad-mediation SDK (ad_mediation.h).
enum class MediationNetwork { Custom, AdMediation };
SKATE_DECLARE_ENUM(MediationNetwork)

struct AttributionAdRevenue {
  std::string monetizationNetwork;  // the ad network that served the impression
  MediationNetwork mediationNetwork = MediationNetwork::AdMediation;
  std::string currency = "USD";     // ISO 4217 code
  double revenue = 0;
};

class InstallAttribution {
 public:
  virtual ~InstallAttribution() = default;

  virtual void Initialize(std::string_view devKey) = 0;
  virtual void SetDebugMode(bool on) = 0;
  virtual void Start() = 0;
  // A named in-app event with text values, in the caller's order (empty for none).
  virtual void SendEvent(const std::string& name, const StringMap& values) = 0;
  virtual void LogAdRevenue(const AttributionAdRevenue& revenue, const StringMap& additionalParameters) = 0;
};

}  // namespace engine
