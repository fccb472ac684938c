// The game-flow and performance managers: the flow keys on the bus, time scale, quality level and
// vertical sync.

#include "game/foundation/core/game_flow_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/quality_settings.h"
#include "engine/time/time.h"
#include "game/foundation/core/performance_manager.h"
#include "tests/game/foundation/core/bus_recorder.h"
#include "tests/support/world_test.h"

namespace {

using skate::GameFlowManager;
using skate::PerformanceManager;
using skate::testing::BusRecorder;

// Adds nothing to the world fixture; it only gives these tests a shared suite name.
class FlowManagerTest : public skate::testing::WorldTest {};

// Listens to all five keys with one recorder, so the delivery list also proves the order of the
// calls and that none sends a key twice.
TEST_F(FlowManagerTest, EachFlowCallSendsItsKeyWithNoIdAndAnEmptyArray) {
  auto* flow = Make("Flow").AddComponent<GameFlowManager>();
  BusRecorder bus;
  for (const char* key : {"GameStarted", "GamePaused", "GameResumed", "GameOver", "LevelCompleted"}) bus.Listen(key);

  flow->StartGame();
  flow->PauseGame();
  flow->ResumeGame();
  flow->GameOver();
  flow->LevelCompleted();

  EXPECT_EQ(bus.Keys(), (std::vector<std::string>{"GameStarted", "GamePaused", "GameResumed", "GameOver",
                                                   "LevelCompleted"}));
  for (const auto& d : bus.deliveries) {
    // An id of -1 stands for no id. The arguments must be an array that exists but holds nothing,
    // which differs from a null one.
    EXPECT_EQ(d.id, -1) << d.key;
    EXPECT_TRUE(d.argsPresent) << d.key;
    EXPECT_TRUE(d.args.empty()) << d.key;
  }
  // Pausing and resuming write no info line, so five calls leave three texts.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"Game Started", "Game Over", "Level Completed"}));
}

TEST_F(FlowManagerTest, PauseStopsScaledTimeAndResumeRestoresNormalSpeed) {
  auto* flow = Make("Flow").AddComponent<GameFlowManager>();
  // Starts from a scale other than 1 to show that resuming sets 1 and does not bring back the 0.25
  // in force before the pause.
  engine::Time::setTimeScale(0.25f);
  flow->PauseGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Frames still run while paused, but each adds zero scaled time, so the clock stays at 0.
  Frames(3);
  EXPECT_EQ(engine::Time::time(), 0.0f);
  flow->ResumeGame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlowManagerTest, QualityLevelIsSetWithExpensiveChangesAndAnnounced) {
  auto* perf = Make("Perf").AddComponent<PerformanceManager>();
  BusRecorder bus;
  bus.Listen("QualityChanged");

  perf->SetQualityLevel(2);

  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  // The level alone would not show whether the costly settings were applied too.
  EXPECT_TRUE(engine::QualitySettings::lastChangeAppliedExpensive());
  // Asserts instead of expecting, because the lines below index into the list.
  ASSERT_EQ(bus.deliveries.size(), 1u);
  EXPECT_EQ(bus.deliveries[0].id, -1);
  ASSERT_EQ(bus.deliveries[0].args.size(), 1u);
  EXPECT_EQ(bus.deliveries[0].args[0].asInt(), 2);
}

// The engine setting is a count, 1 or 0, while the bus carries the switch itself as a bool. Each
// call sends one message, so on then off leaves two, in that order.
TEST_F(FlowManagerTest, VerticalSyncSwitchSetsTheSyncCountAndAnnouncesTheSwitch) {
  auto* perf = Make("Perf").AddComponent<PerformanceManager>();
  BusRecorder bus;
  bus.Listen("VSyncChanged");

  perf->ToggleVSync(true);
  EXPECT_EQ(engine::Time::vSyncCount(), 1);
  perf->ToggleVSync(false);
  EXPECT_EQ(engine::Time::vSyncCount(), 0);

  ASSERT_EQ(bus.deliveries.size(), 2u);
  EXPECT_TRUE(bus.deliveries[0].args.at(0).asBool());
  EXPECT_FALSE(bus.deliveries[1].args.at(0).asBool());
}

}  // namespace
