#pragma once
// Remote configuration without network and without values from an earlier run: every fetch fails,
// activation changes nothing, no key has a value.

#include "engine/services/remote_config.h"

namespace engine {

class Services;

class OfflineRemoteConfig : public RemoteConfig {
 public:
  explicit OfflineRemoteConfig(Services& hub) : hub_(hub) {}

  RemoteConfigSettings Settings() override { return settings_; }
  void SetSettingsAsync(const RemoteConfigSettings& settings, std::function<void()> done) override;
  void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchStatus)> completion) override;
  void ActivateAsync(std::function<void(bool)> completion) override;
  size_t ActiveValueCount() override { return 0; }
  RemoteValue GetValue(const std::string&) override { return {}; }

 private:
  Services& hub_;
  RemoteConfigSettings settings_;
};

}  // namespace engine
