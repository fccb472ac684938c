// The coin respawn: the change check against the template's final stats, throttled, pending and
// trimmed re-runs, and the runs that must not overlap or leave a lock behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/time.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "tests/game/behaviours/slope_spawner_test_kit.h"

namespace slope_test {
namespace {

using engine::LogLevel;
using engine::Vec3;
using Pattern = SlopeTrajectorySpawner::SpawnPattern;
using Lines = std::vector<std::string>;

class SlopeRespawnTest : public SlopeSpawnerTest {
 protected:
  // A spawner whose first-frame run has placed its coins.
  SlopeTrajectorySpawner& Settled(Pattern pattern = Pattern::Both) {
    SlopeTrajectorySpawner& s = MakeSpawner(pattern);
    RunUntilIdle(s);
    locks.clear();
    log.Clear();
    return s;
  }
  // A respawn that re-ran the placement and filled the change cache, then time for the throttle.
  SlopeTrajectorySpawner& Cached() {
    SlopeTrajectorySpawner& s = Settled();
    s.Respawn();
    RunUntilIdle(s);
    WaitSeconds(0.6f);
    locks.clear();
    log.Clear();
    return s;
  }
  void WaitSeconds(float seconds) { Steps(engine::math::RoundToInt(seconds / kStep)); }
  std::vector<Vec3> Positions(const SlopeTrajectorySpawner& s) {
    std::vector<Vec3> out;
    for (const auto& o : s.SpawnedObjects()) out.push_back(o->transform().position());
    return out;
  }
  bool Has(const std::string& line) { return log.Has(line); }
};

TEST_F(SlopeRespawnTest, TheFirstRespawnAlwaysReRunsAndTrimsTheSurplus) {
  SlopeTrajectorySpawner& spawner = Settled();
  ASSERT_EQ(spawner.SpawnedObjects().size(), 20u);
  spawner.coinCount = 6;
  spawner.Respawn();
  EXPECT_EQ(locks, (Lines{"lock Spawner"}));
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] === Kiểm tra Changes ==="));
  EXPECT_TRUE(Has("[SlopeSpawner] Current: length=30, baseSpeed=40, accel=16"));
  EXPECT_TRUE(Has("[SlopeSpawner] Lần đầu tiên simulate"));
  EXPECT_TRUE(Has("[SlopeSpawner] === Bắt đầu Update Transform ==="));
  EXPECT_TRUE(Has("[SlopeSpawner] Destroying 8 excess objects"));
  EXPECT_TRUE(Has("[SlopeSpawner] ✓ Total objects: 12"));
  EXPECT_TRUE(Has("[SlopeSpawner] === Hoàn thành Update Transform ==="));
  // The placement inside the respawn raises no lock of its own.
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
  EXPECT_EQ(spawner.SpawnedObjects().size(), 12u);
  EXPECT_EQ(world().FindObject("Spawner")->childCount(), 2 + 12);  // direction, start point, coins
  EXPECT_EQ(CountNamed("[Temp Check Instance]"), 0u);
}

TEST_F(SlopeRespawnTest, AnUnchangedRespawnOnlyChecksAndAForcedOneReRuns) {
  SlopeTrajectorySpawner& spawner = Cached();
  const std::vector<Vec3> before = Positions(spawner);
  spawner.Respawn();
  EXPECT_EQ(locks, (Lines{"lock Spawner"}));
  Steps(2);  // two fixed steps, then a frame
  EXPECT_EQ(locks, (Lines{"lock Spawner"}));
  Steps(1);
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
  EXPECT_TRUE(Has("[SlopeSpawner] ⏭️ Parameters KHÔNG thay đổi, bỏ qua respawn"));
  EXPECT_TRUE(Has("[SlopeSpawner] Không có thay đổi, unlock và thoát"));
  EXPECT_FALSE(spawner.IsBusy());
  EXPECT_EQ(Positions(spawner), before);

  WaitSeconds(0.6f);
  log.Clear();
  spawner.ForceRespawn();
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] Lần đầu tiên simulate"));
  EXPECT_TRUE(Has("[SlopeSpawner] Không có object thừa (Needed: 20, Have: 20)"));
}

TEST_F(SlopeRespawnTest, TheStatsOfTheTemplatesCopyDecideWhatCountsAsAChange) {
  SlopeTrajectorySpawner& spawner = Cached();
  TemplateMover().baseSpeed = 40.00001f;
  spawner.Respawn();
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] ⏭️ Parameters KHÔNG thay đổi, bỏ qua respawn"));

  WaitSeconds(0.6f);
  log.Clear();
  TemplateMover().baseSpeed = 40.01f;
  spawner.trajectoryLength = 35;
  spawner.Respawn();
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] ✓ Parameters CHANGED:"));
  EXPECT_TRUE(Has("  - length: 30 -> 35"));
  EXPECT_TRUE(Has("  - baseSpeed: 40 -> 40.01"));
  EXPECT_FALSE(log.Contains("  - accel:"));
  EXPECT_TRUE(Has("[SlopeSpawner] === Hoàn thành Update Transform ==="));

  // The override stands in for the copy's own base speed.
  WaitSeconds(0.6f);
  log.Clear();
  spawner.baseSpeedOverride = 40.01f;
  TemplateMover().baseSpeed = 70;
  spawner.Respawn();
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] ⏭️ Parameters KHÔNG thay đổi, bỏ qua respawn"));
}

TEST_F(SlopeRespawnTest, ARequestDuringARespawnIsReplayedAfterItAndOneTooSoonAfterIsDropped) {
  SlopeTrajectorySpawner& spawner = Settled();
  spawner.Respawn();  // a re-run: the cache is empty
  WaitSeconds(0.2f);
  spawner.Respawn();
  EXPECT_TRUE(Has("[SlopeSpawner] Respawn đang chạy, đánh dấu pending update"));
  RunUntilIdle(spawner);
  const int done = FindLine(log, "=== Hoàn thành Update Transform ===");
  const int replay = FindLine(log, "[SlopeSpawner] Có pending update, trigger respawn lại", done);
  ASSERT_GE(replay, 0);
  // The replay comes 0.1 s later; the re-run took longer than the throttle, so it is accepted.
  while (spawner.IsBusy() || FindLine(log, "=== Kiểm tra Changes ===", replay) < 0) Steps(1);
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] Không có thay đổi, unlock và thoát"));
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner", "lock Spawner", "unlock Spawner"}));

  // An unchanged respawn ends at once; a request 0.2 s after it is too soon and dropped.
  WaitSeconds(0.6f);
  locks.clear();
  log.Clear();
  spawner.Respawn();
  WaitSeconds(0.2f);
  ASSERT_FALSE(spawner.IsBusy());
  spawner.Respawn();
  EXPECT_TRUE(Has("[SlopeSpawner] Update quá nhanh (0.20s < 0.5s), bỏ qua"));
  WaitSeconds(1);
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
}

TEST_F(SlopeRespawnTest, AChangeThatArrivesDuringACheckOnlyRespawnIsKeptForTheNextRun) {
  SlopeTrajectorySpawner& spawner = Cached();
  spawner.Respawn();
  Steps(1);                        // the check copy is still starting up
  TemplateMover().acceleration = 20;  // too late for this check
  spawner.Respawn();
  EXPECT_TRUE(Has("[SlopeSpawner] Respawn đang chạy, đánh dấu pending update"));
  Steps(3);
  EXPECT_TRUE(Has("[SlopeSpawner] Không có thay đổi, unlock và thoát"));
  EXPECT_TRUE(Has("[SlopeSpawner] Có pending update, trigger respawn lại"));
  // Replayed once the throttle lets it through, not dropped as too soon.
  WaitSeconds(0.6f);
  RunUntilIdle(spawner);
  EXPECT_FALSE(log.Contains("Update quá nhanh"));
  EXPECT_TRUE(Has("  - accel: 16 -> 20"));
  EXPECT_TRUE(Has("[SlopeSpawner] === Hoàn thành Update Transform ==="));
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner", "lock Spawner", "unlock Spawner"}));
}

TEST_F(SlopeRespawnTest, ARespawnDuringTheFirstRunWaitsForIt) {
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Both);
  size_t mostCopies = 0;
  auto countCopies = [&] {
    mostCopies = std::max(mostCopies, CountNamed("[Simulation Instance]") + CountNamed("[Temp Check Instance]"));
  };
  Steps(10);  // the first-frame run is simulating
  countCopies();
  ASSERT_EQ(CountNamed("[Simulation Instance]"), 1u);
  spawner.Respawn();
  for (int i = 0; i < 1500 && spawner.IsBusy(); ++i) {
    Steps(1);
    countCopies();
  }
  Steps(1);
  EXPECT_EQ(mostCopies, 1u);  // one copy at a time
  EXPECT_EQ(CountNamed("[Simulation Instance]") + CountNamed("[Temp Check Instance]"), 0u);
  // The respawn's check began only after the first run had placed everything.
  const int firstDone = FindLine(log, "[SlopeSpawner] Hoàn thành! Objects needed: 20, Total: 20");
  const int check = FindLine(log, "[SlopeSpawner] Current: length=");
  ASSERT_GE(firstDone, 0);
  EXPECT_GT(check, firstDone);
  EXPECT_EQ(spawner.SpawnedObjects().size(), 20u);
  EXPECT_TRUE(Has("[SlopeSpawner] Không có object thừa (Needed: 20, Have: 20)"));
  EXPECT_EQ(locks, (Lines{"lock Spawner", "lock Spawner", "unlock Spawner", "unlock Spawner"}));
}

TEST_F(SlopeRespawnTest, AMissingTemplateEndsTheRespawnWithItsUnlockAndLeavesTheCoins) {
  for (bool coinMissing : {true, false}) {
    SCOPED_TRACE(coinMissing ? "coin template" : "racer template");
    SlopeTrajectorySpawner& spawner = Settled();
    const std::vector<Vec3> before = Positions(spawner);
    engine::Ref<engine::Template> removed = coinMissing ? spawner.spawnPrefab : spawner.simulationPrefab;
    (coinMissing ? spawner.spawnPrefab : spawner.simulationPrefab) = nullptr;
    spawner.Respawn();
    EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
    EXPECT_TRUE(log.Has(LogLevel::Error, coinMissing ? "[SlopeSpawner] Spawn Prefab không được assign!"
                                                      : "[SlopeSpawner] Simulation Prefab không được assign!"));
    EXPECT_FALSE(spawner.IsRespawning());
    EXPECT_EQ(Positions(spawner), before);

    // The lock is free: the next request runs rather than waiting as pending.
    (coinMissing ? spawner.spawnPrefab : spawner.simulationPrefab) = removed;
    WaitSeconds(0.6f);
    log.Clear();
    spawner.Respawn();
    RunUntilIdle(spawner);
    EXPECT_FALSE(log.Contains("pending"));
    EXPECT_TRUE(Has("[SlopeSpawner] === Hoàn thành Update Transform ==="));
    world().DestroyImmediate(&spawner.sceneObject());
  }
}

TEST_F(SlopeRespawnTest, DeactivatingTheSpawnerInTheMiddleOfARunReleasesItsLock) {
  SlopeTrajectorySpawner& spawner = Settled();
  spawner.Respawn();
  Steps(20);  // simulating
  ASSERT_EQ(CountNamed("[Simulation Instance]"), 1u);
  spawner.sceneObject().SetActive(false);
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
  EXPECT_FALSE(spawner.IsRespawning());
  Steps(1);
  EXPECT_EQ(CountNamed("[Simulation Instance]"), 0u);

  spawner.sceneObject().SetActive(true);
  WaitSeconds(0.6f);
  log.Clear();
  spawner.Respawn();
  RunUntilIdle(spawner);
  EXPECT_TRUE(Has("[SlopeSpawner] === Hoàn thành Update Transform ==="));
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner", "lock Spawner", "unlock Spawner"}));

  // The same for a plain run.
  locks.clear();
  spawner.PredictTrajectoryAndSpawn();
  Steps(20);
  spawner.sceneObject().SetActive(false);
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
  EXPECT_FALSE(spawner.IsBusy());
}

}  // namespace
}  // namespace slope_test
