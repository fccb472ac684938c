/*
 * Moves a manager's object to the top level if needed, then marks it to survive scene loads.
 */
#include "game/services/kept_service_object.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

namespace skate {

void KeepServiceObjectAcrossLoads(engine::Component& manager) {
  engine::World& world = manager.world();
  if (!manager.sceneObject().parent()) {
    world.KeepAcrossLoads(manager.sceneObject());
    return;
  }
  engine::Services::Of(world).mainThread().Enqueue(manager.handle(), [&manager, &world] {
    engine::SceneObject& object = manager.sceneObject();
    // The object may have been marked for destruction while the move was queued.
    if (object.isDestroyPending()) return;
    // Detached first, so that only this object is kept and not its former parent's tree.
    object.SetParent(nullptr);
    world.KeepAcrossLoads(object);
  });
}

}  // namespace skate
