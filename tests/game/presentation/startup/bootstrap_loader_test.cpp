// The start-up loader: when it lets the main scene take over, what a real load does, and the authored
// bootstrap scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/reflect/asset_folder.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/presentation/startup/bootstrap_loader.h"
#include "game/presentation/startup/set_target_fps.h"
#include "tests/support/component_test.h"
#include "tests/support/temp_data_folder.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// The loader is watched in three ways: with a scripted load that shows the exact frame in which it
// allows activation, with a real load of a small registered scene, and with the authored scene
// when its target cannot be found. The scripted load enters through SetLoadStarter, a static hook
// that outlives a test, just like the log switch, so TearDown puts both back. In the tests a
// loader asks for its target once, holds activation until the progress reaches 0.9, and goes away
// when its scene is replaced.
class BootstrapLoaderTest : public ComponentTest {
 protected:
  void TearDown() override {
    // The starter set by the timing test captures that test's locals by reference, so it must not
    // stay installed once the test has returned.
    BootstrapLoader::SetLoadStarter(nullptr);
    engine::Log::SetEnabled(true);
    ComponentTest::TearDown();
  }
  BootstrapLoader& MakeLoader(const std::string& target = "") {
    // An empty argument leaves targetScene at its default, which the timing test expects to be
    // MainGame.
    return AddConfigured<BootstrapLoader>("Bootstrap", [&](BootstrapLoader& l) {
      if (!target.empty()) l.targetScene = target;
    });
  }
};

struct ProgressCase {
  const char* name;
  std::vector<float> progress;  // what the load reports in each frame from its start on (the last holds)
  int activationFrame;          // counting the loader's first frame as 1
};

// The base is already a test fixture, so the parameter comes in through WithParamInterface instead
// of TestWithParam, which would bring a second Test base.
class LoaderTiming : public BootstrapLoaderTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoaderTiming, ActivatesOneFrameAfterTheLoadReachesNinetyPercent) {
  const ProgressCase& c = GetParam();
  std::shared_ptr<engine::AsyncOperation> op;
  std::vector<std::string> requested;
  size_t reported = 0;
  BootstrapLoader::SetLoadStarter([&](engine::World&, const std::string& scene) {
    requested.push_back(scene);
    op = std::make_shared<engine::AsyncOperation>();
    op->progress = c.progress[0];
    return op;
  });
  MakeLoader();
  int activated = 0;
  // Twelve frames bound the wait. If activation is not allowed by then, activated stays 0 and
  // matches no row.
  for (int frame = 1; frame <= 12 && !activated; ++frame) {
    // Entry 0 was handed out when the load began, hence the increment before the read. The minimum
    // then keeps the last entry once the list has run out.
    if (op) op->progress = c.progress[std::min(++reported, c.progress.size() - 1)];
    Frames(1);
    if (op && op->allowSceneActivation) activated = frame;
  }
  EXPECT_EQ(activated, c.activationFrame);
  // One entry means that the loader asked a single time, however long it waited.
  EXPECT_EQ(requested, std::vector<std::string>{"MainGame"});
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderTiming,
                         ::testing::Values(ProgressCase{"AlreadyLoaded", {0.9f}, 3},
                                           ProgressCase{"AlreadyDone", {1.0f}, 3},
                                           ProgressCase{"JustBelowWaits", {0.899f, 0.899f, 0.899f, 0.9f}, 6},
                                           ProgressCase{"Climbing", {0, 0.3f, 0.6f, 0.9f}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootstrapLoaderTest, TheLoadedSceneReplacesTheBootstrapScene) {
  engine::SceneCatalog::Register("LoaderTestMain", [](engine::World& w, engine::Scene&) { w.CreateObject("Arrived"); });
  // A Ref and not a plain reference, because the loader is destroyed with its scene during the
  // loop and the Ref then tests false.
  engine::Ref<BootstrapLoader> loader = &MakeLoader("LoaderTestMain");
  int frames = 0;
  while (!world().FindObject("Arrived") && frames < 30) {
    // As long as the loader lives it must not see its load finished: the swap that completes the
    // load also removes the loader.
    if (loader) { EXPECT_FALSE(loader->loadOperation() && loader->loadOperation()->isDone); }
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(loader) << "the loader went with its scene";
  ASSERT_NE(world().FindObject("Arrived"), nullptr);
  // The real load may take longer than the scripted one but not less than its shortest case, 3
  // frames.
  EXPECT_GE(frames, 3);
  EXPECT_EQ(world().activeScene().name(), "LoaderTestMain");
  EXPECT_EQ(world().loadedScenes().size(), 2u);  // the main scene and the kept one
  EXPECT_TRUE(world().FindObjectsByName("Bootstrap", true).empty());
}

TEST_F(BootstrapLoaderTest, TheAuthoredBootstrapSceneAimsAtMainGameAndStaysWhenItIsMissing) {
  // An asset folder holding the bootstrap scene alone.
  TempDataFolder assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  std::filesystem::copy_file(std::filesystem::path(SKATE_ASSET_DIR) / "scenes" / "Bootstrap.json",
                             assets.path() / "scenes" / "Bootstrap.json");
  engine::AssetFolder::SetOverride(assets.path().string());
  struct Restore {
    // Runs also when one of the assertions below returns early. Being declared after assets, it is
    // destroyed first, so the override is gone before the folder object is.
    ~Restore() { engine::AssetFolder::SetOverride(""); }
  } restore;
  ASSERT_TRUE(world().LoadScene("Bootstrap"));
  auto* loader = world().FindObjectOfType<BootstrapLoader>();
  auto* settings = world().FindObjectOfType<SetTargetFPS>();
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(loader->targetScene, "MainGame");
  EXPECT_TRUE(settings->isLogOn);
  EXPECT_TRUE(engine::Log::Enabled());
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(engine::Time::vSyncCount(), 0);

  // More than the 3 frames after which a ready load activates, so the attempt has been made and
  // has failed by now.
  Frames(5);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Scene 'MainGame' couldn't be loaded: no scene of that name is known"));
  EXPECT_EQ(world().activeScene().name(), "Bootstrap");
  EXPECT_EQ(world().FindObjectOfType<BootstrapLoader>(), loader);
  // A failed start leaves no operation behind, and the loader and its scene stay in place.
  EXPECT_EQ(loader->loadOperation(), nullptr);
  Frames(5);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "no retry";
}

}  // namespace
}  // namespace skate::testing
