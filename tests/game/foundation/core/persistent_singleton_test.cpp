// The one-instance rule of every persistent manager: the first instance survives scene loads, a
// later one removes its own object, and a new world starts without an instance.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "game/foundation/core/game_flow_manager.h"
#include "game/foundation/core/performance_manager.h"
#include "game/foundation/optimization/culling_manager.h"
#include "game/foundation/optimization/custom_system_manager.h"
#include "game/foundation/optimization/job_system_manager.h"
#include "game/foundation/optimization/lightmap_manager.h"
#include "game/foundation/optimization/lod_manager.h"
#include "game/foundation/optimization/sprite_atlas_manager.h"
#include "tests/support/world_test.h"

namespace {

// Runs the same two tests for eight manager types, so a rule checked here holds for each of them.
// The fixture adds nothing to WorldTest; the tests read the static Instance() and compare it with
// components made in the test world. One test loads a scene whose builder makes a second manager,
// the other replaces the world itself.
template <class M>
class PersistentSingletonTest : public skate::testing::WorldTest {};

using Managers = ::testing::Types<skate::GameFlowManager, skate::PerformanceManager, skate::CullingManager,
                                  skate::LODManager, skate::LightmapManager, skate::CustomSystemManager,
                                  skate::JobSystemManager, skate::SpriteAtlasManager>;
TYPED_TEST_SUITE(PersistentSingletonTest, Managers);

TYPED_TEST(PersistentSingletonTest, FirstInstanceSurvivesSceneLoadsAndLaterOnesRemoveTheirObjects) {
  engine::World& w = this->world();
  engine::Ref<TypeParam> first = this->Make("First").template AddComponent<TypeParam>();
  EXPECT_EQ(TypeParam::Instance(), first.get());
  EXPECT_EQ(first->sceneObject().scene(), &w.keptScene());

  static int sceneNumber = 0;
  const std::string sceneName = "PersistentSingletonTest.Scene" + std::to_string(++sceneNumber);
  engine::SceneCatalog::Register(sceneName, [](engine::World& world, engine::Scene&) {
    world.CreateObject("Second").AddComponent<TypeParam>();
  });
  ASSERT_TRUE(w.LoadScene(sceneName));
  this->Frames(1);

  // Stops here if the first manager is gone: with a null Instance() the comparison below would
  // match null against null and pass.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TypeParam::Instance(), first.get());
  EXPECT_EQ(w.FindObject("Second"), nullptr);
  EXPECT_EQ(w.template FindObjectsOfType<TypeParam>().size(), 1u);
}

TYPED_TEST(PersistentSingletonTest, ANewWorldStartsWithoutAnInstance) {
  this->Make("Old").template AddComponent<TypeParam>();
  ASSERT_NE(TypeParam::Instance(), nullptr);
  // The old world goes before the new one is built; assigning make_unique directly would construct
  // the second world while the first still existed.
  this->world_.reset();
  this->world_ = std::make_unique<engine::World>();
  EXPECT_EQ(TypeParam::Instance(), nullptr);
  // A pointer left over from the old world would make this component a later instance, which
  // removes its own object.
  auto* fresh = this->Make("New").template AddComponent<TypeParam>();
  EXPECT_EQ(TypeParam::Instance(), fresh);
}

}  // namespace
