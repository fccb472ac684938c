// Frustum culling and level-of-detail reports on a small scene, and both managers taking the new
// main camera after a scene load.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/lod_group.h"
#include "game/foundation/optimization/culling_manager.h"
#include "game/foundation/optimization/lod_manager.h"
#include "tests/game/foundation/optimization/render_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using skate::CullingManager;
using skate::LODManager;

// Keeps the visibility changes as name and state pairs in the order they arrive, so a test can
// check which changes were reported and also that nothing else was.
class CullingTest : public skate::testing::RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    MainCamera();
    culling = Make("Culling").AddComponent<CullingManager>();
    culling->OnVisibilityChanged.Subscribe(engine::Delegate<void(SceneObject*, bool)>(
        [this](SceneObject* o, bool visible) { reports.emplace_back(o->name(), visible); }));
  }
  CullingManager* culling = nullptr;
  std::vector<std::pair<std::string, bool>> reports;
};

TEST_F(CullingTest, ObjectsOutOfViewAreSwitchedOffAndBackOnReportingOnlyChanges) {
  auto& ahead = Box("Ahead", {0, 0, 10});
  auto& behind = Box("Behind", {0, 0, -10});
  culling->Register(&ahead);
  culling->Register(&behind);
  // Registering the same renderer twice must not track it twice, or its changes could be reported
  // twice.
  culling->Register(&behind);
  EXPECT_EQ(culling->trackedRenderers.size(), 2u);

  Frames(1);
  EXPECT_TRUE(ahead.sceneObject().activeSelf());
  EXPECT_FALSE(behind.sceneObject().activeSelf());
  // The box ahead was already on and stays on, so it is no change and goes unreported.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"Behind", false}}));

  Frames(3);
  EXPECT_EQ(reports.size(), 1u);

  behind.transform().setPosition({0, 0, 30});  // a switched-off renderer keeps its bounds
  ahead.transform().setPosition({0, 0, 2000});  // beyond the far plane
  Frames(1);
  EXPECT_TRUE(behind.sceneObject().activeSelf());
  EXPECT_FALSE(ahead.sceneObject().activeSelf());
  // Both changes fall in the same frame and are reported in the order the renderers were
  // registered, so Ahead comes before Behind.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"Behind", false}, {"Ahead", false}, {"Behind", true}}));
}

TEST_F(CullingTest, VisibilityNeedsARendererAndACamera) {
  auto& ahead = Box("Ahead", {0, 0, 10});
  EXPECT_TRUE(culling->IsVisible(&ahead));
  EXPECT_FALSE(culling->IsVisible(nullptr));
  // Without a camera there is no view to test against, and the answer is false even for the box
  // that was visible a moment ago.
  world().DestroyImmediate(world().FindObject("Camera"));
  EXPECT_FALSE(culling->IsVisible(&ahead));
}

// Both boxes stand behind the camera, so either would be switched off and reported if it were
// still tracked. One is destroyed without being unregistered first, which the manager has to cope
// with.
TEST_F(CullingTest, UnregisteredAndDestroyedRenderersAreLeftAlone) {
  auto& gone = Box("Gone", {0, 0, -10});
  auto& dropped = Box("Dropped", {0, 0, -10});
  culling->Register(&gone);
  culling->Register(&dropped);
  culling->Unregister(&dropped);
  culling->Unregister(nullptr);
  world().DestroyImmediate(&gone.sceneObject());
  Frames(1);
  EXPECT_TRUE(dropped.sceneObject().activeSelf());
  EXPECT_TRUE(reports.empty());
}

class LODTest : public skate::testing::RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    MainCamera();
    lod = Make("LOD").AddComponent<LODManager>();
    lod->OnLODChanged.Subscribe(engine::Delegate<void(SceneObject*, int)>(
        [this](SceneObject* o, int level) { reports.emplace_back(o->name(), level); }));
  }
  // The position of a height in the list is its level number, so callers pass the heights from
  // largest to smallest.
  engine::LODGroup& Group(const std::string& name, std::vector<float> heights) {
    auto* g = Make(name).AddComponent<engine::LODGroup>();
    for (float h : heights) {
      engine::LOD level;
      level.screenRelativeTransitionHeight = h;
      g->lods.push_back(level);
    }
    return *g;
  }
  LODManager* lod = nullptr;
  std::vector<std::pair<std::string, int>> reports;
};

TEST_F(LODTest, LevelFollowsTheDistanceBandsAndIsReportedOnlyWhenItChanges) {
  engine::LODGroup& g = Group("Tree", {0.6f, 0.3f, 0.1f});
  lod->Register(&g);
  lod->Register(&g);
  EXPECT_EQ(lod->trackedLODs.size(), 1u);

  // A level ends at a distance of 50 divided by its height: 50 / 0.6 is about 83.33, 50 / 0.3
  // about 166.67 and 50 / 0.1 is 500. The pairs sit just either side of the first two limits.
  // Beyond 500 the last level is kept, so 900 still gives 2.
  const std::vector<std::pair<float, int>> bands{
      {10, 0}, {83.3f, 0}, {83.4f, 1}, {166.6f, 1}, {166.7f, 2}, {499.9f, 2}, {900, 2}, {20, 0}};
  std::vector<int> expected;
  for (const auto& [distance, level] : bands) {
    g.transform().setPosition({0, 0, distance});
    Frames(1);
    EXPECT_EQ(LODManager::LevelAt(g, distance), level) << distance;
    // Collapses repeated levels the way the manager should, leaving 0, 1, 2, 0 from the eight
    // steps.
    if (expected.empty() || expected.back() != level) expected.push_back(level);
  }
  std::vector<int> reported;
  for (const auto& r : reports) reported.push_back(r.second);
  EXPECT_EQ(reported, expected);
  EXPECT_EQ(reports.front().first, "Tree");
}

TEST_F(LODTest, AGroupWithoutLevelsHasLevelMinusOneAndReportsNothing) {
  engine::LODGroup& empty = Group("Empty", {});
  lod->Register(&empty);
  Frames(2);
  EXPECT_EQ(LODManager::LevelAt(empty, 5), -1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(LODTest, ReRegisteringAGroupReportsItsLevelAgain) {
  engine::LODGroup& g = Group("Rock", {0.5f});
  lod->Register(&g);
  Frames(1);
  lod->Unregister(&g);
  Frames(1);
  lod->Register(&g);
  Frames(1);
  // The level is 0 both times. The second report shows that unregistering also forgets the last
  // level reported.
  EXPECT_EQ(reports.size(), 2u);
}

// After a scene load the old camera is gone; both managers go on with the new scene's main camera.
TEST_F(CullingTest, ManagersTakeTheNewMainCameraAfterASceneLoad) {
  auto* lod = Make("LOD").AddComponent<LODManager>();
  std::vector<int> levels;
  lod->OnLODChanged.Subscribe(
      engine::Delegate<void(SceneObject*, int)>([&](SceneObject*, int level) { levels.push_back(level); }));

  auto& box = Box("Kept", {0, 0, 100});
  // Without this the box would go with the old scene, and there would be nothing left to check
  // against the new camera.
  world().KeepAcrossLoads(box.sceneObject());
  culling->Register(&box);
  // The group shares the box's object, so the two managers work on the same object in the same
  // frame.
  auto* group = box.sceneObject().AddComponent<engine::LODGroup>();
  group->lods.resize(2);
  group->lods[0].screenRelativeTransitionHeight = 0.4f;  // level 0 within 125 m
  group->lods[1].screenRelativeTransitionHeight = 0.1f;
  lod->Register(group);
  Frames(1);
  ASSERT_TRUE(box.sceneObject().activeSelf());
  ASSERT_EQ(levels, std::vector<int>{0});

  // The new camera stands 400 m away, looking away from the box.
  engine::SceneCatalog::Register("CullingTest.NewCameraScene", [](engine::World& w, engine::Scene&) {
    SceneObject& o = w.CreateObject("Camera2");
    // The tag is what makes Camera::main() pick this camera, and through it both managers.
    o.setTag(engine::Camera::kMainCameraTag);
    o.transform().setPosition({0, 0, 500});
    o.AddComponent<engine::Camera>();
  });
  ASSERT_TRUE(world().LoadScene("CullingTest.NewCameraScene"));
  Frames(1);

  EXPECT_EQ(culling->mainCamera.get(), engine::Camera::main());
  EXPECT_EQ(lod->mainCamera.get(), engine::Camera::main());
  EXPECT_FALSE(box.sceneObject().activeSelf());
  // At 400 m the box is past the 125 m limit of level 0, hence level 1. The change is reported
  // even though culling switches the box off in that frame.
  EXPECT_EQ(levels, (std::vector<int>{0, 1}));
}

}  // namespace
