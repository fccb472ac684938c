#pragma once
// The network as the scenario's "network" section says: its reachability, except inside the offline
// windows (seconds on the scenario's clock since the set was installed).

#include "engine/services/reachability.h"
#include "engine/services/scripted/service_scenario.h"

namespace engine {

class ScriptedContext;

class ScriptedReachability : public Reachability {
 public:
  ScriptedReachability(ScriptedContext& context, NetworkScript script);

  NetworkReachability Current() override;

 private:
  ScriptedContext& ctx_;
  NetworkScript script_;
};

}  // namespace engine
