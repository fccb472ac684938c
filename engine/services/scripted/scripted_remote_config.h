#pragma once
// Remote configuration as the scenario's "remoteConfig" section says (remote_config_script.h):
// values active from an earlier run, each fetch's outcome and values, and how long an activation
// takes to make the fetched values active.

#include <optional>
#include <vector>

#include "engine/services/remote_config.h"
#include "engine/services/scripted/remote_config_script.h"

namespace engine {

class ScriptedContext;

class ScriptedRemoteConfig : public RemoteConfig {
 public:
  ScriptedRemoteConfig(ScriptedContext& context, RemoteConfigScript script);

  RemoteConfigSettings Settings() override;
  void SetSettingsAsync(const RemoteConfigSettings& settings, std::function<void()> done) override;
  void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchStatus)> completion) override;
  void ActivateAsync(std::function<void(bool)> completion) override;
  size_t ActiveValueCount() override;
  RemoteValue GetValue(const std::string& key) override;

 private:
  const FetchScript& NextFetch();

  ScriptedContext& ctx_;
  RemoteConfigScript script_;
  RemoteConfigSettings settings_;
  std::vector<RemoteEntry> active_;
  std::optional<std::vector<RemoteEntry>> fetched_;  // fetched and not yet activated
  int fetchesTaken_ = 0;
};

}  // namespace engine
