#include "game/foundation/entity_sample/entity_prefab_authoring.h"

#include "engine/core/entities/baking.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

using engine::entities::TransformUsageFlags;

// The authoring object's entity, without a pose of its own, gets the prefab entity of the template,
// whose pose is used for drawing.
class EntityPrefabBaker : public engine::entities::ComponentBaker<EntityPrefabAuthoring> {
 public:
  void Bake(engine::entities::Baker& baker, const EntityPrefabAuthoring& authoring) override {
    engine::entities::Entity spawner = baker.GetEntity(TransformUsageFlags::None);
    baker.AddComponent(spawner, EntityPrefab{baker.GetEntity(authoring.prefab.get(), TransformUsageFlags::Dynamic)});
  }
};

const engine::entities::BakerRegistration<EntityPrefabBaker> kBaker;

}  // namespace

void EntityPrefabAuthoring::Bind(engine::TypeBuilder<EntityPrefabAuthoring>& t) {
  t.Field("prefab", &EntityPrefabAuthoring::prefab);
}

SKATE_REGISTER_TYPE(EntityPrefabAuthoring)

}  // namespace skate
