#pragma once
// Install attribution without network: every report is taken and dropped.

#include "engine/services/install_attribution.h"

namespace engine {

class OfflineInstallAttribution : public InstallAttribution {
 public:
  void Initialize(std::string_view) override {}
  void SetDebugMode(bool) override {}
  void Start() override {}
  void SendEvent(const std::string&, const StringMap&) override {}
  void LogAdRevenue(const AttributionAdRevenue&, const StringMap&) override {}
};

}  // namespace engine
