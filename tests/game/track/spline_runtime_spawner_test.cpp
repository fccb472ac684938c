// The placer rebuild at start: 0.1 s after its first frame the spawner has the spline library's
// placer clear its objects and lay them out again, with a new seed unless told otherwise.

#include "game/track/spline_runtime_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/game/track/spline_mesh_test_support.h"
#include "tests/support/world_test.h"

namespace {

using engine::Vec3;
using skate::SplineRuntimeSpawner;

class RuntimeSpawnerTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    cone = &world().CreateTemplate("Cone");
    props = &Make("Props");
    props->SetActive(false);
    auto* container = props->AddComponent<engine::SplineContainer>();
    skate::testing::AddPolyline(container->AddSpline(), {Vec3(0, 0, 0), Vec3(0, 0, 20)});
    placer = props->AddComponent<engine::SplineObjectPlacer>();
    engine::PlacerItem item;
    item.prefab = cone;
    placer->items = {item};
    placer->instanceCount = 4;
    placer->positionOffsetMin = Vec3(-2, 0, 0);
    placer->positionOffsetMax = Vec3(2, 0, 0);
    placer->seed = 11;
    spawner = props->AddComponent<SplineRuntimeSpawner>();
  }

  std::vector<float> PlacedX() const {
    std::vector<float> x;
    for (const auto& o : placer->instances()) x.push_back(o->transform().position().x);
    return x;
  }

  engine::Template* cone = nullptr;
  engine::SceneObject* props = nullptr;
  engine::SplineObjectPlacer* placer = nullptr;
  SplineRuntimeSpawner* spawner = nullptr;
};

TEST_F(RuntimeSpawnerTest, RandomisesClearsAndRebuildsThePlacerShortlyAfterStart) {
  props->SetActive(true);
  EXPECT_EQ(spawner->splineInstantiate.get(), placer);
  const std::vector<float> before = PlacedX();
  ASSERT_EQ(before.size(), 4u);
  engine::Ref<engine::SceneObject> first = placer->instances().front();
  Frames(6);  // 0.1 s has not passed yet
  EXPECT_TRUE(first);
  EXPECT_EQ(placer->seed, 11);
  Frames(3);
  EXPECT_NE(placer->seed, 11);
  EXPECT_TRUE(log.Has("[SplineRuntimeSpawner] Randomized Props"));
  EXPECT_FALSE(first);
  Frames(2);
  EXPECT_TRUE(log.Has("[SplineRuntimeSpawner] Rebuilt on Props"));
  EXPECT_TRUE(placer->enabled());
  ASSERT_EQ(placer->instances().size(), 4u);
  EXPECT_NE(PlacedX(), before);  // a new seed, a new layout
  const size_t lines = log.entries().size();
  Frames(30);
  EXPECT_EQ(log.entries().size(), lines);  // one pass only
}

TEST_F(RuntimeSpawnerTest, WithoutRandomisingTheSameLayoutIsRebuilt) {
  spawner->randomizeOnStart = false;
  props->SetActive(true);
  const std::vector<float> before = PlacedX();
  engine::Ref<engine::SceneObject> first = placer->instances().front();
  Frames(12);
  EXPECT_FALSE(first);
  EXPECT_EQ(placer->seed, 11);
  EXPECT_EQ(PlacedX(), before);
  EXPECT_FALSE(log.Contains("Randomized"));
  EXPECT_TRUE(log.Has("[SplineRuntimeSpawner] Rebuilt on Props"));
}

TEST_F(RuntimeSpawnerTest, RemovesItselfWithoutAPlacer) {
  engine::SceneObject& bare = Make("Bare");
  bare.AddComponent<SplineRuntimeSpawner>();
  Frames(1);  // a component removing itself while it is created goes at the end of the frame
  EXPECT_EQ(bare.GetComponent<SplineRuntimeSpawner>(), nullptr);
  Frames(12);
  EXPECT_FALSE(log.Contains("SplineRuntimeSpawner"));
}

}  // namespace
