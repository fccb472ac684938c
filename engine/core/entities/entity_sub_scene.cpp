#include "engine/core/entities/entity_sub_scene.h"

#include <vector>

#include "engine/core/entities/baking.h"
#include "engine/reflect/type_builder.h"

namespace engine::entities {

void EntitySubScene::OnCreate() {
  std::vector<const SceneObject*> roots;
  for (const auto& child : sceneObject().children()) roots.push_back(child.get());
  Baking::Bake(EntityWorld::Of(world()), roots);
  // Children are created after their parent's components: switched off now, they never start.
  for (const auto& child : sceneObject().children()) child->SetActive(false);
}

SKATE_REGISTER_TYPE(EntitySubScene)

}  // namespace engine::entities
