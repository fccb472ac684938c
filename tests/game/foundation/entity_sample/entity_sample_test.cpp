// The entity sample: authored spawners baked into entities, each spawning 100 copies of its prefab
// once, and the baking inside a scene.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/entities/baking.h"
#include "engine/core/entities/entity_sub_scene.h"
#include "engine/core/entities/entity_world.h"
#include "game/foundation/entity_sample/entity_prefab_authoring.h"
#include "game/foundation/entity_sample/entity_spawner_system.h"
#include "tests/support/world_test.h"

namespace {

namespace ecs = engine::entities;
using skate::EntityPrefab;
using skate::EntityPrefabAuthoring;

// Follows a spawner from authoring object to entities. Spawner() makes an object whose
// EntityPrefabAuthoring points at the shared crate template; baking turns it into an entity with
// an EntityPrefab component that names a prefab entity. An update of the entity world then places
// 100 copies at x = 0, 2, up to 198 for each spawner and removes EntityPrefab, so later updates
// find no work. The tests bake directly and call Update, or leave both to a sub-scene and the
// frame loop.
class EntitySampleTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    crate = &world().CreateTemplate("Crate");
    crate->root().transform().setPosition({0, 5, 0});
  }
  engine::SceneObject& Spawner(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make(name, parent);
    // Unlike the template's 0, 5, 0, so a pose taken from the spawner would show in the checks.
    o.transform().setPosition({9, 9, 9});
    o.AddComponent<EntityPrefabAuthoring>()->prefab = crate;
    return o;
  }
  // Live entities with a pose that are not prefabs, counted by position.
  std::map<float, int> InstancesByX(ecs::EntityManager& em) {
    // Float keys are compared exactly, which works because small multiples of 2 are exact in a
    // float.
    std::map<float, int> out;
    for (ecs::Entity e : em.EntitiesWith<ecs::LocalTransform>()) ++out[em.GetComponent<ecs::LocalTransform>(e)->position.x];
    return out;
  }
  engine::Template* crate = nullptr;
};

TEST_F(EntitySampleTest, BakingGivesEachSpawnerThePrefabEntityOfItsTemplate) {
  engine::SceneObject& a = Spawner("A");
  ecs::EntityWorld& ew = ecs::EntityWorld::Of(world());
  ecs::Baking::Bake(ew, {&a});
  ecs::EntityManager& em = ew.entityManager();

  auto spawners = em.EntitiesWith<EntityPrefab>();
  ASSERT_EQ(spawners.size(), 1u);
  EXPECT_FALSE(em.HasComponent<ecs::LocalTransform>(spawners[0]));  // no pose use of its own
  ecs::Entity prefab = em.GetComponent<EntityPrefab>(spawners[0])->Prefab;
  EXPECT_TRUE(em.HasComponent<ecs::Prefab>(prefab));
  ASSERT_TRUE(em.HasComponent<ecs::LocalTransform>(prefab));
  EXPECT_EQ(em.GetComponent<ecs::LocalTransform>(prefab)->position, engine::Vec3(0, 5, 0));
}

TEST_F(EntitySampleTest, TwoSpawnersMakeTwoHundredInstancesInOneUpdateAndNoneLater) {
  engine::SceneObject& a = Spawner("A");
  engine::SceneObject& b = Spawner("B");
  ecs::EntityWorld& ew = ecs::EntityWorld::Of(world());
  ecs::Baking::Bake(ew, {&a, &b});
  ecs::EntityManager& em = ew.entityManager();
  ASSERT_NE(ew.GetSystem<skate::EntitySpawnerSystem>(), nullptr);
  // Taken after baking, so the spawner and prefab entities are in both counts and the difference
  // is the copies alone.
  const size_t before = em.entityCount();

  ew.Update();
  EXPECT_EQ(em.entityCount(), before + 200);
  const std::map<float, int> byX = InstancesByX(em);
  ASSERT_EQ(byX.size(), 100u);
  // Both spawners use the same 100 places, so k = 3 finds two copies at x = 6.
  for (int k = 0; k < 100; ++k) EXPECT_EQ(byX.at(2.0f * k), 2) << k;
  for (ecs::Entity e : em.EntitiesWith<ecs::LocalTransform>()) {
    const ecs::LocalTransform& pose = *em.GetComponent<ecs::LocalTransform>(e);
    // The copies get a new pose: the template's height of 5 is not carried over.
    EXPECT_EQ(pose.position.y, 0.0f);
    EXPECT_EQ(pose.rotation, engine::math::kIdentity);
    EXPECT_EQ(pose.scale, 1.0f);
  }
  EXPECT_TRUE(em.EntitiesWith<EntityPrefab>().empty());

  ew.Update();
  Frames(3);
  EXPECT_EQ(em.entityCount(), before + 200);
}

TEST_F(EntitySampleTest, ASubSceneBakesItsAuthoringObjectsWhichNeverRunAndTheFrameLoopSpawns) {
  engine::SceneObject& holder = Make("SubScene");
  // The child is added while the holder is inactive, so activation finds it there to bake and its
  // component has had no chance to be created.
  holder.SetActive(false);
  Spawner("A", &holder);
  holder.AddComponent<ecs::EntitySubScene>();
  holder.SetActive(true);

  engine::SceneObject* authoring = holder.FindChild("A");
  ASSERT_NE(authoring, nullptr);
  EXPECT_FALSE(authoring->activeInHierarchy());
  EXPECT_FALSE(authoring->GetComponent<EntityPrefabAuthoring>()->wasCreated());

  Frames(1);
  ecs::EntityManager& em = ecs::EntityWorld::Of(world()).entityManager();
  // Nothing here calls Update: the world's own frame ran the spawner system.
  EXPECT_EQ(InstancesByX(em).size(), 100u);
}

}  // namespace
