#pragma once
// Install attribution that journals what it is told. The developer key is kept for tests to compare
// (devKey()) and never journaled.

#include <string>

#include "engine/services/install_attribution.h"

namespace engine {

class ScriptedContext;

class ScriptedInstallAttribution : public InstallAttribution {
 public:
  explicit ScriptedInstallAttribution(ScriptedContext& context);

  void Initialize(std::string_view devKey) override;
  void SetDebugMode(bool on) override;
  void Start() override;
  void SendEvent(const std::string& name, const StringMap& values) override;
  void LogAdRevenue(const AttributionAdRevenue& revenue, const StringMap& additionalParameters) override;

  const std::string& devKey() const { return devKey_; }

 private:
  ScriptedContext& ctx_;
  std::string devKey_;
};

}  // namespace engine
