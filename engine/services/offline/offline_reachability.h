/*
 * Reports the network as not reachable at every query, whatever the device's state.
 */
#pragma once
// No network.

#include "engine/services/reachability.h"

namespace engine {

class OfflineReachability : public Reachability {
 public:
  NetworkReachability Current() override { return NetworkReachability::NotReachable; }
};

}  // namespace engine
