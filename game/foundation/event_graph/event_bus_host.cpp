#include "game/foundation/event_graph/event_bus_host.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace {
// Weak: reads as missing once the host's world (or anyone) has destroyed it.
engine::Ref<EventBusHost>& CurrentHost() {
  static engine::Ref<EventBusHost> host;
  return host;
}
}  // namespace

EventBusHost* EventBusHost::ForCurrentWorld() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || world->isTearingDown()) return nullptr;

  EventBusHost* host = CurrentHost().get();
  if (host && (&host->world() != world || host->sceneObject().isDestroyPending())) host = nullptr;
  if (!host) {
    engine::SceneObject& object = world->CreateObject(kObjectName);
    world->KeepAcrossLoads(object);
    // Made while a scene was being built, the object started in that not-yet-live scene.
    world->RefreshActivation(object);
    host = object.AddComponent<EventBusHost>();
    CurrentHost() = host;
  }
  // Routines run only on an active, enabled behaviour; nothing is meant to switch this one off.
  if (!host->sceneObject().activeSelf()) host->sceneObject().SetActive(true);
  if (!host->enabled()) host->setEnabled(true);
  return host->isActiveAndEnabled() ? host : nullptr;
}

SKATE_REGISTER_TYPE(EventBusHost)
