/*
 * Hands out entity ids and keeps every component store in step when an entity is destroyed or
 * copied.
 */
#include "engine/core/entities/entity_manager.h"

namespace engine::entities {

Entity EntityManager::CreateEntity() {
  // Slot 0 is taken from the start, so the first entity gets index 1.
  alive_.push_back(true);
  ++count_;
  return Entity{static_cast<uint32_t>(alive_.size() - 1)};
}

bool EntityManager::Exists(Entity e) const { return e.index != 0 && e.index < alive_.size() && alive_[e.index]; }

void EntityManager::DestroyEntity(Entity e) {
  if (!Exists(e)) return;
  for (auto& [type, store] : stores_) store->Erase(e.index);
  alive_[e.index] = false;
  --count_;
}

size_t EntityManager::entityCount() const { return count_; }

Entity EntityManager::Instantiate(Entity prefab) {
  if (!Exists(prefab)) return Entity{};
  Entity copy = CreateEntity();
  for (auto& [type, store] : stores_) store->Copy(prefab.index, copy.index);
  // The copy loop brings the tag along; left on, queries would skip the new entity.
  RemoveComponent<Prefab>(copy);
  return copy;
}

}  // namespace engine::entities
