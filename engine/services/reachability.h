#pragma once
// Whether the device can reach the network. The ad manager (MaxInstances) asks before every ad load
// and requests nothing while offline.

#include "engine/reflect/type_macros.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
SKATE_DECLARE_ENUM(NetworkReachability)

class Reachability {
 public:
  virtual ~Reachability() = default;

  virtual NetworkReachability Current() = 0;
  bool IsOnline() { return Current() != NetworkReachability::NotReachable; }
};

}  // namespace engine
