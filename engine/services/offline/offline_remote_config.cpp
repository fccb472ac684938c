/*
 * Answers each request that carries a callback by queuing that callback on the hub for the service
 * pump, so it does not run inside the call that asked.
 */
#include "engine/services/offline/offline_remote_config.h"

#include "engine/services/services.h"

namespace engine {

void OfflineRemoteConfig::SetSettingsAsync(const RemoteConfigSettings& settings, std::function<void()> done) {
  settings_ = settings;
  if (done) hub_.answers().Add({}, Delivery::Pump, std::move(done));
}

void OfflineRemoteConfig::FetchAsync(double, std::function<void(FetchStatus)> completion) {
  // An empty std::function would throw when the pump called it.
  if (!completion) return;
  hub_.answers().Add({}, Delivery::Pump, [completion = std::move(completion)] { completion(FetchStatus::Failure); });
}

void OfflineRemoteConfig::ActivateAsync(std::function<void(bool)> completion) {
  if (!completion) return;
  hub_.answers().Add({}, Delivery::Pump, [completion = std::move(completion)] { completion(false); });
}

}  // namespace engine
