/*
 * Answers the dependency check with Available at a later pump, and ignores a check without a
 * completion.
 */
#include "engine/services/offline/offline_primary_analytics.h"

#include "engine/services/services.h"

namespace engine {

void OfflinePrimaryAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
  if (!completion) return;
  hub_.answers().Add({}, Delivery::Pump, [completion = std::move(completion)] { completion(DependencyStatus::Available); });
}

}  // namespace engine
