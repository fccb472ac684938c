#pragma once
// Entity sample: authors a spawner of entity copies of a template. Baked (EntityPrefabBaker) into
// an entity holding an EntityPrefab, which EntitySpawnerSystem turns into 100 instances in a row.

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/entities/entity_manager.h"

namespace skate {

class EntityPrefabAuthoring : public engine::Behaviour {
  SKATE_TYPE(EntityPrefabAuthoring, engine::Behaviour)

 public:
  engine::Ref<engine::Template> prefab;

  static void Bind(engine::TypeBuilder<EntityPrefabAuthoring>& t);
};

// The entity component: the prefab entity made from the authoring template.
struct EntityPrefab {
  engine::entities::Entity Prefab;
};

}  // namespace skate
