/*
 * Turns each EntityPrefab into a row of instances. The static registration object announces the
 * system to the engine, and OnUpdate does all the work.
 */
#include "game/foundation/entity_sample/entity_spawner_system.h"

#include "game/foundation/entity_sample/entity_prefab_authoring.h"

namespace skate {
namespace {
const engine::entities::SystemRegistration<EntitySpawnerSystem> kSystem;
}

void EntitySpawnerSystem::OnUpdate(engine::entities::EntityWorld& world) {
  engine::entities::EntityManager& em = world.entityManager();
  for (engine::entities::Entity spawner : em.EntitiesWith<EntityPrefab>()) {
    const engine::entities::Entity prefab = em.GetComponent<EntityPrefab>(spawner)->Prefab;
    for (int k = 0; k < kInstances; ++k) {
      engine::entities::Entity instance = em.Instantiate(prefab);
      if (!instance) break;  // the prefab entity is gone
      engine::entities::LocalTransform pose;
      // The first instance sits at x = 0 and the last, k = 99, at 2 * 99 = 198.
      pose.position = engine::Vec3(kSpacing * static_cast<float>(k), 0.0f, 0.0f);
      em.AddComponent(instance, pose);
    }
    // Also reached after the break above, so a spawner whose prefab is gone is not tried again on
    // the next update.
    em.RemoveComponent<EntityPrefab>(spawner);
  }
}

}  // namespace skate
