/*
 * Walks trees of scene objects and offers each component to the registered bakers, which create
 * entities on demand through a Baker. One Baking lives for one Bake call, and its map from object
 * to entity makes repeated requests share an entity.
 */
#include "engine/core/entities/baking.h"

#include <exception>
#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine::entities {
namespace {

std::vector<Baking::BakeFunction>& Bakers() {
  // Built on first use, so bakers can register during static initialisation.
  static std::vector<Baking::BakeFunction> bakers;
  return bakers;
}

LocalTransform PoseOf(const Transform& t) {
  LocalTransform pose;
  pose.position = t.position();
  pose.rotation = t.rotation();
  // Only x is used: a scale of (2, 3, 4) becomes 2.
  pose.scale = t.lossyScale().x;  // entity poses carry a uniform scale
  return pose;
}

}  // namespace

EntityManager& Baker::entities() { return baking_.world_.entityManager(); }

Entity Baker::GetEntity(TransformUsageFlags usage) { return baking_.EntityFor(*object_, usage, false); }

Entity Baker::GetEntity(const Template* source, TransformUsageFlags usage) {
  if (!source) return Entity{};
  const SceneObject& root = source->root();
  // Must be read before EntityFor, which records the object. Baking only on the first request also
  // ends the recursion when templates refer to each other.
  bool known = baking_.entities_.count(root.instanceId()) > 0;
  Entity e = baking_.EntityFor(root, usage, true);
  if (!known) baking_.BakeObject(root);
  return e;
}

void Baking::RegisterBaker(BakeFunction bake) { Bakers().push_back(std::move(bake)); }

void Baking::Bake(EntityWorld& world, const std::vector<const SceneObject*>& roots) {
  Baking baking(world);
  auto walk = [&](auto& self, const SceneObject& o) -> void {
    baking.BakeObject(o);
    for (const auto& child : o.children()) self(self, *child);
  };
  for (const SceneObject* r : roots)
    if (r) walk(walk, *r);
}

void Baking::BakeObject(const SceneObject& object) {
  for (const auto& c : object.components()) {
    for (const BakeFunction& bake : Bakers()) {
      Baker baker(*this, object);
      try {
        bake(baker, *c);
      } catch (const std::exception& e) {
        // A throwing baker loses only the rest of its work on this component; what it already
        // wrote stays.
        Log::Error(std::string("Exception while baking '") + object.name() + "': " + e.what(), &object);
      }
    }
  }
}

Entity Baking::EntityFor(const SceneObject& object, TransformUsageFlags usage, bool prefab) {
  EntityManager& em = world_.entityManager();
  auto it = entities_.find(object.instanceId());
  Entity e;
  if (it != entities_.end()) {
    e = it->second;
  } else {
    e = em.CreateEntity();
    entities_[object.instanceId()] = e;
    if (prefab) em.AddComponent(e, Prefab{});
  }
  // A later request can add the pose that an earlier None left out, but an existing pose is never
  // overwritten.
  if (usage != TransformUsageFlags::None && !em.HasComponent<LocalTransform>(e))
    em.AddComponent(e, PoseOf(object.transform()));
  return e;
}

}  // namespace engine::entities
