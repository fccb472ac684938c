#pragma once
// Entity sample: every entity that holds an EntityPrefab spawns 100 instances of its prefab once,
// instance k at (2k, 0, 0) with no rotation and scale 1, and then loses the EntityPrefab.

#include "engine/core/entities/entity_world.h"

namespace skate {

class EntitySpawnerSystem : public engine::entities::EntitySystem {
 public:
  static constexpr int kInstances = 100;
  static constexpr float kSpacing = 2.0f;  // m along x between instances

  void OnCreate(engine::entities::EntityWorld&) override {}
  void OnUpdate(engine::entities::EntityWorld& world) override;
};

}  // namespace skate
