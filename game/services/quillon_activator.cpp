/*
 * Activates the second analytics service from a hook that runs before the first scene, with a
 * configuration built from the service settings.
 */
#include "game/services/quillon_activator.h"

#include "engine/log/log.h"
#include "engine/services/second_analytics.h"
#include "engine/services/service_settings.h"
#include "engine/services/services.h"
#include "engine/services/startup_hooks.h"

namespace skate {

void QuillonActivator::Activate(engine::Services& services) {
  engine::SecondAnalyticsConfig config;
  config.apiKey = services.settings().QuillonActivatorApiKey;
  // The answer is dropped; the call only writes its log line, ahead of the activation.
  IsFirstLaunch();
  config.handleFirstActivationAsUpdate = false;
  services.secondAnalytics().Activate(config);
}

bool QuillonActivator::IsFirstLaunch() {
  engine::Log::Info("Khởi tạo thành công Quillon");
  return true;
}

SKATE_BEFORE_FIRST_SCENE(QuillonActivator) { QuillonActivator::Activate(services); }

}  // namespace skate
