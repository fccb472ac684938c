/*
 * Builds a full set of services from one scenario, handing each scripted service its own section
 * and one shared context. The static methods install such a set in a world's hub or look up the
 * installed one.
 */
#include "engine/services/scripted/scripted_services.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace engine {

// context_ must stay declared ahead of the services: they keep a reference to it, and some already
// use it in their constructors.
ScriptedServices::ScriptedServices(Services& hub, const ServiceScenario& scenario)
    : hub_(hub),
      context_(hub, scenario.clock),
      ads_(context_, scenario.ads),
      attribution_(context_),
      analytics_(context_, scenario.analytics),
      remoteConfig_(context_, scenario.remoteConfig),
      push_(context_, scenario.push),
      secondAnalytics_(context_),
      store_(context_, scenario.store),
      vibration_(context_, scenario.vibration),
      reachability_(context_, scenario.network),
      memory_(context_),
      build_(context_, scenario.build) {}

ScriptedServices::~ScriptedServices() = default;

ScriptedServices& ScriptedServices::Install(World& world, const ServiceScenario& scenario) {
  return Services::Of(world).Install<ScriptedServices>(scenario);
}

ScriptedServices* ScriptedServices::InstallFromAsset(World& world, const std::string& path) {
  auto* scenario = world.assets().Load<ServiceScenario>(path);
  if (!scenario) return nullptr;
  return &Install(world, *scenario);
}

ScriptedServices* ScriptedServices::Of(World& world) {
  // The cast yields nullptr when the installed set is of another type.
  return dynamic_cast<ScriptedServices*>(&Services::Of(world).installed());
}

// The answer schedule belongs to the hub, not to this set.
void ScriptedServices::WaitForWorkers() { hub_.answers().WaitForWorkers(); }

}  // namespace engine
