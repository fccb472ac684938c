// The lightmap manager's assignments and appended lightmaps, the custom per-frame systems, and jobs
// reported on the main thread and on the bus.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/texture.h"
#include "game/foundation/optimization/custom_system_manager.h"
#include "game/foundation/optimization/job_system_manager.h"
#include "game/foundation/optimization/lightmap_manager.h"
#include "tests/game/foundation/core/bus_recorder.h"
#include "tests/game/foundation/optimization/render_fixture.h"

namespace {

using engine::LogLevel;
using skate::CustomSystemManager;
using skate::ICustomSystem;
using skate::JobSystemManager;
using skate::LightmapManager;

// A system that is a component, to see it drop out once destroyed.
class CountingSystem : public engine::Component, public ICustomSystem {
  // Pairs with SKATE_REGISTER_TYPE below; AddComponent is used on this type in the system test.
  SKATE_TYPE(CountingSystem, engine::Component)
 public:
  std::vector<int>* order = nullptr;
  int tag = 0;
  // The pointer is used without a check, so order has to be set before the first frame in which
  // the system is registered.
  void OnUpdate() override { order->push_back(tag); }
};

// Unlike CountingSystem this is no part of the world: the test keeps it on its own stack, and it
// leaves the manager through UnregisterSystem.
struct PlainSystem : ICustomSystem {
  std::vector<int>* order = nullptr;
  int tag = 0;
  void OnUpdate() override { order->push_back(tag); }
};

}  // namespace

// The anonymous namespace is closed around this line and opened again after it, so the
// registration stands at global scope. The type is still visible here because it is the same
// source file.
SKATE_REGISTER_TYPE(CountingSystem)

namespace {

class LightmapTest : public skate::testing::RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    manager = Make("Lightmaps").AddComponent<LightmapManager>();
    manager->OnLightmapChanged.Subscribe(engine::Delegate<void(engine::Renderer*, int)>(
        [this](engine::Renderer*, int index) { changes.push_back(index); }));
    // Two empty entries make 0 and 1 the valid indices. The list is static and shared, so it is
    // set afresh for each test, which also drops a lightmap appended by an earlier one.
    engine::LightmapSettings::setLightmaps(std::vector<engine::LightmapData>(2));
  }
  LightmapManager* manager = nullptr;
  std::vector<int> changes;
};

TEST_F(LightmapTest, AnIndexMustNameOneOfTheScenesLightmaps) {
  auto& r = Box("Wall", {0, 0, 5});
  manager->SetLightmap(&r, 1);
  EXPECT_EQ(r.lightmapIndex, 1);
  // 2 equals the number of lightmaps, the first index past the end, and -1 lies below the range.
  // Both are refused with a warning, without touching the renderer or raising the event.
  for (int bad : {2, -1}) manager->SetLightmap(&r, bad);
  EXPECT_EQ(r.lightmapIndex, 1);
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Lightmap index 2 không hợp lệ!"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Lightmap index -1 không hợp lệ!"));
  // A null renderer is ignored even though index 0 is valid.
  manager->SetLightmap(nullptr, 0);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LightmapTest, ALoadedLightmapIsAppendedAndAssigned) {
  auto& r = Box("Wall", {0, 0, 5});
  engine::Texture2D& baked = engine::Texture2D::Create(world(), "Baked", 256, 256);
  manager->LoadLightmap(&r, &baked);
  ASSERT_EQ(engine::LightmapSettings::lightmaps().size(), 3u);
  EXPECT_EQ(engine::LightmapSettings::lightmaps()[2].lightmapColor.get(), &baked);
  // The new lightmap goes behind the two existing ones, so its index is the old count, 2.
  EXPECT_EQ(r.lightmapIndex, 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  // Without a texture nothing may be appended, or the list would gain an entry with no image.
  manager->LoadLightmap(&r, nullptr);
  EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 3u);
}

TEST_F(LightmapTest, DefaultsReapplyEachTrackedRenderersOwnIndex) {
  auto& lit = Box("Lit", {0, 0, 5});
  auto& unlit = Box("Unlit", {0, 0, 6});
  lit.lightmapIndex = 0;
  manager->Register(&lit);
  manager->Register(&unlit);
  // The repeated registration must not count, or index 0 would be announced twice below.
  manager->Register(&lit);
  manager->ApplyDefaultLightmaps();
  EXPECT_EQ(changes, std::vector<int>{0});
  // Unlit was left at its default index of -1, so it runs into the same range check as
  // SetLightmap: a warning and no event.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Lightmap index -1 không hợp lệ!"));
}

class CustomSystemTest : public skate::testing::WorldTest {};

TEST_F(CustomSystemTest, SystemsRunEveryFrameInOrderEachReportedAfterItRan) {
  auto* manager = Make("Systems").AddComponent<CustomSystemManager>();
  std::vector<int> order;
  PlainSystem first;
  first.order = &order;
  first.tag = 1;
  auto* second = Make("Second").AddComponent<CountingSystem>();
  second->order = &order;
  second->tag = 2;
  // The negative numbers mark the reports, in the same list as the runs. The sequence 1, -1, 2, -2
  // thus shows that a system is reported right after it ran, not after all of them have run.
  manager->OnSystemUpdate.Subscribe(engine::Delegate<void(ICustomSystem*)>([&](ICustomSystem* s) {
    order.push_back(s == &first ? -1 : -2);
  }));
  manager->RegisterSystem(&first);
  manager->RegisterSystem(second);
  manager->RegisterSystem(&first);
  manager->RegisterSystem(nullptr);
  EXPECT_EQ(manager->GetAllSystems(), (std::vector<ICustomSystem*>{&first, second}));

  Frames(2);
  EXPECT_EQ(order, (std::vector<int>{1, -1, 2, -2, 1, -1, 2, -2}));

  order.clear();
  // The component is destroyed without being unregistered. The manager has to notice this and skip
  // it, since calling it would use a dead object.
  world().DestroyImmediate(&second->sceneObject());
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, -1}));
  manager->UnregisterSystem(&first);
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, -1}));
  EXPECT_TRUE(manager->GetAllSystems().empty());
}

class JobManagerTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Clearing has to come before Listen, or the recorder's own subscription would be lost. The
    // bus is static, so TearDown clears it again for the next test.
    EventManager::Clear();
    jobs = Make("Jobs").AddComponent<JobSystemManager>();
    bus.Listen("JobCompleted");
  }
  void TearDown() override {
    EventManager::Clear();
    WorldTest::TearDown();
  }
  // Steps frames until the bus has n completions (or about two seconds have gone).
  void FramesUntilCompleted(size_t n) {
    // Completion is noticed on the main thread as frames run, so waiting alone would not help.
    // Running out of turns is no failure here, so the tests check the result themselves
    // afterwards.
    for (int i = 0; i < 2000 && bus.deliveries.size() < n; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  JobSystemManager* jobs = nullptr;
  skate::testing::BusRecorder bus;
};

TEST_F(JobManagerTest, AFinishedJobIsJoinedThenCalledBackThenAnnouncedOnTheMainThread) {
  // Atomic because the worker and the main thread share them. The gate holds the job open, so the
  // first three frames are certain to see it unfinished.
  std::atomic<bool> gate{false};
  std::atomic<int> result{0};
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> steps;
  jobs->ScheduleJobWithCallback(
      [&] {
        while (!gate.load()) std::this_thread::yield();
        result = 42;
      },
      [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        // The bus is still empty inside the callback, which shows that the callback comes before
        // the announcement.
        EXPECT_TRUE(bus.deliveries.empty());
        steps.push_back("callback saw " + std::to_string(result.load()));
      });
  Frames(3);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(bus.deliveries.empty());

  gate = true;
  FramesUntilCompleted(1);
  EXPECT_EQ(steps, std::vector<std::string>{"callback saw 42"});
  ASSERT_EQ(bus.deliveries.size(), 1u);
  EXPECT_EQ(bus.deliveries[0].id, -1);
  EXPECT_TRUE(bus.deliveries[0].argsPresent);
  EXPECT_TRUE(bus.deliveries[0].args.empty());
}

TEST_F(JobManagerTest, AParallelJobCoversEveryIndexOnce) {
  // Every index has its own int, so workers can write side by side without atomics as long as no
  // index is handed out twice.
  std::vector<int> hits(1000, 0);
  bool called = false;
  jobs->ScheduleParallelJobWithCallback([&](int i) { hits[static_cast<size_t>(i)] += 1; }, 1000, 64,
                                        [&] { called = true; });
  FramesUntilCompleted(1);
  EXPECT_TRUE(called);
  EXPECT_EQ(std::accumulate(hits.begin(), hits.end(), 0), 1000);
  // With a smallest count of 1 and a sum of 1000 over 1000 entries, every entry must be exactly 1.
  EXPECT_EQ(*std::min_element(hits.begin(), hits.end()), 1);
}

TEST_F(JobManagerTest, WorkDoneBeforeTheFirstLookFinishesInsideTheSchedulingCall) {
  // With zero items there is no work to wait for, so the completion is on the bus without a single
  // frame. The missing callback does not hold back the announcement.
  jobs->ScheduleParallelJobWithCallback([](int) {}, 0, 8, nullptr);
  EXPECT_EQ(bus.deliveries.size(), 1u);
}

}  // namespace
