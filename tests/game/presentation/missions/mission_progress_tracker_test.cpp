// The gameplay bus and the tracker: each Fire is logged and becomes one report under its mission id;
// a bus made after the tracker's first frame is never heard; second copies go.

#include <gtest/gtest.h>

#include <functional>

#include "game/presentation/missions/gameplay_event_bus.h"
#include "game/presentation/missions/mission_progress_tracker.h"
#include "tests/game/presentation/missions/mission_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Fixture for the path from bus to tracker to controller. The tracker looks for the bus in its
// first frame, so a test chooses whether events are heard by the order in which it makes the two.
class MissionProgressTrackerTest : public MissionTest {
 protected:
  GameplayEventBus& MakeBus() { return *Make("GameplayEventBus").AddComponent<GameplayEventBus>(); }
  MissionProgressTracker& MakeTracker() { return *Make("MissionProgressTracker").AddComponent<MissionProgressTracker>(); }
  // One open sub-mission under `id`, unlocked, on a running tracker and bus.
  GameplayEventBus& Listening(const std::string& id) {
    // The target of 100 lies above every amount fired here, so no report completes the sub-mission
    // and the count equals the sum of the reports.
    MakeController(&Data({{"One", {{id, 100}}}}));
    controller->LoadState(nullptr);
    // The bus comes before the frame in which the tracker subscribes.
    GameplayEventBus& bus = MakeBus();
    MakeTracker();
    Frames(1);
    // Drops the lines of the start, so that tests can count what their own events log.
    log.Clear();
    return bus;
  }
};

// One gameplay event with the line the bus must log and the report the tracker must make of it.
// Events without an amount count as 1.
struct Mapping {
  const char* name;
  std::function<void(GameplayEventBus&)> fire;
  const char* busLine;
  const char* missionId;
  int amount;
};

class TrackerMapping : public MissionProgressTrackerTest, public ::testing::WithParamInterface<Mapping> {};

TEST_P(TrackerMapping, OneFireIsOneReportUnderItsId) {
  const Mapping& m = GetParam();
  GameplayEventBus& bus = Listening(m.missionId);
  m.fire(bus);
  EXPECT_TRUE(log.Has(LogLevel::Info, m.busLine)) << ::testing::PrintToString(log.Texts());
  // The one open sub-mission carries the expected id, so a report under another id would leave the
  // count at 0.
  EXPECT_EQ(Counts(), std::vector<int>{m.amount});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrackerMapping,
    ::testing::Values(
        Mapping{"CoinsEarned", [](auto& b) { b.FireCoinsEarned(25); }, "[EventBus] CoinsEarned +25", "earn_coins", 25},
        Mapping{"BoardUpgraded", [](auto& b) { b.FireBoardUpgraded(); }, "[EventBus] BoardUpgraded", "upgrade_board", 1},
        Mapping{"PlayerHit", [](auto& b) { b.FirePlayerHit(); }, "[EventBus] PlayerHit", "hit_player", 1},
        Mapping{"LevelCleared", [](auto& b) { b.FireLevelCleared(); }, "[EventBus] LevelCleared", "clear_level", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionProgressTrackerTest, EveryHitIsAReportOfOne) {
  GameplayEventBus& bus = Listening("hit_player");
  for (int i = 0; i < 3; ++i) bus.FirePlayerHit();
  EXPECT_EQ(Counts(), std::vector<int>{3});
  // Three hits with two lines each make 6.
  EXPECT_EQ(log.Texts(LogLevel::Info).size(), 6u);  // a bus line and a progress line each
}

TEST_F(MissionProgressTrackerTest, ABusMadeAfterTheTrackersFirstFrameIsNeverHeard) {
  MakeController(&Data({{"One", {{"earn_coins", 100}}}}));
  controller->LoadState(nullptr);
  MakeTracker();
  Frames(1);
  // The tracker has already had its first frame and does not look again, so the event below is
  // logged by the bus but never counted.
  GameplayEventBus& bus = MakeBus();
  Frames(1);
  bus.FireCoinsEarned(40);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[EventBus] CoinsEarned +40"));
  EXPECT_EQ(Counts(), std::vector<int>{0});
}

TEST_F(MissionProgressTrackerTest, WithoutAControllerReportsAreDropped) {
  GameplayEventBus& bus = MakeBus();
  MakeTracker();
  Frames(1);
  bus.FireLevelCleared();
  // The full log is compared: the report is dropped without a warning.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"[EventBus] LevelCleared"});
}

TEST_F(MissionProgressTrackerTest, SecondCopiesDestroyTheirObjectsAndTheFirstKeepsListening) {
  GameplayEventBus& bus = Listening("earn_coins");
  MakeBus();
  MakeTracker();
  // Frames for the surplus objects to start and be destroyed.
  Frames(2);
  EXPECT_EQ(GameplayEventBus::Instance(), &bus);
  EXPECT_EQ(world().FindObjectsByName("GameplayEventBus", true).size(), 1u);
  EXPECT_EQ(world().FindObjectsByName("MissionProgressTracker", true).size(), 1u);
  bus.FireCoinsEarned(10);
  // A second listening tracker would have made this 20.
  EXPECT_EQ(Counts(), std::vector<int>{10}) << "one report, not one per tracker";
}

TEST_F(MissionProgressTrackerTest, ADestroyedTrackerStopsListening) {
  GameplayEventBus& bus = Listening("earn_coins");
  // Takes effect at once, so the event on the next line already finds no listener.
  world().DestroyImmediate(&MissionProgressTracker::Instance()->sceneObject());
  bus.FireCoinsEarned(10);
  EXPECT_EQ(Counts(), std::vector<int>{0});
  // The tracker must unsubscribe when it is destroyed; otherwise the bus, which lives on, would
  // call into an object that is gone.
  EXPECT_FALSE(bus.OnCoinsEarned.HasSubscribers());
}

}  // namespace
}  // namespace skate::testing
