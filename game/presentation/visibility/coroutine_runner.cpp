#include "game/presentation/visibility/coroutine_runner.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate {

CoroutineRunner* CoroutineRunner::Existing() {
  CoroutineRunner* host = _instance.get();
  engine::World* world = engine::World::CurrentOrNull();
  if (!host || !world || &host->world() != world || host->isDestroyPending()) return nullptr;
  return host;
}

CoroutineRunner* CoroutineRunner::Instance() {
  if (CoroutineRunner* host = Existing()) return host;
  engine::World* world = engine::World::CurrentOrNull();
  // Anything made now would outlive the world's last clean-up, or start up during the quit.
  if (!world || world->isQuitting() || world->isTearingDown()) return nullptr;
  engine::SceneObject& object = world->CreateObject(kObjectName);
  world->KeepAcrossLoads(object);
  _instance = object.AddComponent<CoroutineRunner>();
  return _instance.get();
}

void CoroutineRunner::OnCreate() {
  // A host placed in a scene serves as the shared one while none lives.
  if (!Existing()) {
    _instance = this;
    world().KeepAcrossLoads(sceneObject());
  }
}

SKATE_REGISTER_TYPE(CoroutineRunner)

}  // namespace skate
