/*
 * Builds a world's entity systems on the first Of() call, then runs them each frame in
 * registration order. Registration only stores factories in a process-wide list, so a type
 * registered after that first call doesn't reach that world.
 */
#include "engine/core/entities/entity_world.h"

#include <exception>
#include <string>

#include "engine/log/log.h"

namespace engine::entities {
namespace {

std::vector<std::function<std::unique_ptr<EntitySystem>()>>& SystemTypes() {
  static std::vector<std::function<std::unique_ptr<EntitySystem>()>> types;
  return types;
}

}  // namespace

void EntityWorld::RegisterSystemType(std::function<std::unique_ptr<EntitySystem>()> make) {
  SystemTypes().push_back(std::move(make));
}

EntityWorld& EntityWorld::Of(World& world) {
  EntityWorld& ew = world.extension<EntityWorld>();
  if (ew.started_) return ew;
  // Set before any system exists, so a system's OnCreate that calls Of() gets this object back
  // instead of starting it again.
  ew.started_ = true;
  for (const auto& make : SystemTypes()) ew.systems_.push_back(make());
  for (const auto& s : ew.systems_) s->OnCreate(ew);
  // The extension lives as long as the world and its frame steps.
  world.AddFrameStep(FramePhase::AfterUpdate, nullptr, [&ew] { ew.Update(); });
  return ew;
}

void EntityWorld::Update() {
  for (const auto& s : systems_) {
    try {
      s->OnUpdate(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in an entity system: ") + e.what());
    }
  }
}

}  // namespace engine::entities
