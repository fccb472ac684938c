// The trajectory coin spawner: a hidden racer copy flies the jump, its airborne samples choose where
// the coins go, each pattern spreads them sideways, the road ray drops them, and objects are kept
// and reused. Positions are checked against the path the copy actually drove.

#include "game/behaviours/slope_trajectory_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/time/time.h"
#include "game/behaviours/road_layer.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "tests/game/behaviours/slope_spawner_test_kit.h"

namespace slope_test {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Pattern = SlopeTrajectorySpawner::SpawnPattern;
using Lines = std::vector<std::string>;
namespace math = engine::math;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_LT(math::Distance(actual, expected), tolerance)
      << what << ": " << math::ToString(actual) << " expected " << math::ToString(expected);
}

// The sample indices the coins go to: step = n / coinCount, halves rounded to the even neighbour.
std::vector<int> CoinIndices(int samples, int coins) {
  std::vector<int> out;
  const float step = static_cast<float>(samples) / static_cast<float>(coins);
  for (int i = 0; i < coins; ++i)
    out.push_back(std::clamp(static_cast<int>(std::nearbyint(step * static_cast<float>(i))), 0, samples - 1));
  return out;
}

// The path points of the simulation copies (not the respawn's check copies).
std::vector<PathPoint> SimulationPath() {
  std::vector<PathPoint> out;
  for (const PathPoint& p : RecordedPath())
    if (p.name == "[Simulation Instance]") out.push_back(p);
  return out;
}

struct PatternCase {
  const char* name;
  Pattern pattern;
  int coinCount;
  // Lateral offsets of the objects of coin i, in units of spawnWidth (ignored for Random).
  std::vector<float> (*offsets)(int i);
};

std::vector<float> CenterOffsets(int) { return {0}; }
std::vector<float> LeftOffsets(int) { return {-1}; }
std::vector<float> RightOffsets(int) { return {1}; }
std::vector<float> BothOffsets(int) { return {-1, 1}; }
std::vector<float> AlternateOffsets(int i) { return {i % 2 == 0 ? 1.0f : -1.0f}; }
std::vector<float> ZigzagOffsets(int i) { return {std::sin(0.3f * static_cast<float>(i + 1))}; }
std::vector<float> RandomOffsets(int) { return {NAN}; }

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class SlopePatternTest : public SlopeSpawnerTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(SlopePatternTest, CoinsLieAlongTheSimulatedJump) {
  const PatternCase& c = GetParam();
  SlopeTrajectorySpawner& spawner = MakeSpawner(c.pattern);
  spawner.coinCount = c.coinCount;
  RunUntilIdle(spawner);

  // The samples are the copy's own positions, taken in the air past the ramp's lip, at least one
  // sampling interval of travel apart.
  const std::vector<Vec3>& samples = spawner.PredictedTrajectory();
  const std::vector<PathPoint> path = SimulationPath();
  ASSERT_GE(samples.size(), 10u) << ::testing::PrintToString(log.Texts());
  const float interval = spawner.trajectoryLength / static_cast<float>(spawner.sampleCount);
  for (size_t s = 0; s < samples.size(); ++s) {
    SCOPED_TRACE("sample " + std::to_string(s));
    EXPECT_GT(samples[s].z, RampLip().z);
    EXPECT_GT(samples[s].y, RampLip().y - 1);
    EXPECT_FALSE(spawner.GroundedStates()[s]);
    if (s + 1 < samples.size()) {  // the last one is where the copy was destroyed
      bool onPath = false;
      for (const PathPoint& p : path) onPath = onPath || math::Distance(p.position, samples[s]) < 1e-4f;
      EXPECT_TRUE(onPath);
    }
    if (s > 0) {
      EXPECT_GE(math::Distance(samples[s], samples[s - 1]), interval * 0.999f);
    }
  }
  // The flight rises off the ramp and falls again.
  EXPECT_GT(samples[samples.size() / 3].y, samples.front().y);
  EXPECT_LT(samples.back().y, samples[samples.size() / 3].y);
  // The copy was hidden while it drove, and is gone.
  ASSERT_FALSE(path.empty());
  for (const PathPoint& p : path) EXPECT_FALSE(p.visible);
  EXPECT_EQ(CountNamed("[Simulation Instance]"), 0u);

  // Each coin: its sample, moved sideways across the flight direction, lifted by verticalOffset
  // (no road lies below the flight, so every ray misses).
  const int n = static_cast<int>(samples.size());
  const std::vector<int> indices = CoinIndices(n, c.coinCount);
  const auto& coins = spawner.SpawnedObjects();
  size_t next = 0;
  std::set<int> shared;
  for (int i = 0; i < c.coinCount; ++i) {
    const int index = indices[static_cast<size_t>(i)];
    if (i > 0 && index == indices[static_cast<size_t>(i - 1)]) shared.insert(index);
    const Vec3 base = samples[static_cast<size_t>(index)];
    const Vec3 direction = math::Normalized(index > 0 ? base - samples[static_cast<size_t>(index - 1)]
                                                      : samples[1] - samples[0]);
    const Vec3 side = math::Normalized(Vec3(-direction.z, 0, direction.x));
    for (float offset : c.offsets(i)) {
      ASSERT_LT(next, coins.size());
      const Vec3 placed = coins[next++]->transform().position();
      const Vec3 lifted = base + Vec3(0, spawner.verticalOffset, 0);
      if (std::isnan(offset)) {
        const Vec3 across = placed - lifted;
        EXPECT_LE(std::fabs(glm::dot(across, side)), spawner.spawnWidth + 1e-4f);
        EXPECT_LT(math::Magnitude(across - side * glm::dot(across, side)), 1e-4f);
      } else {
        ExpectNear(placed, lifted + side * (offset * spawner.spawnWidth), 1e-3f, "coin " + std::to_string(i));
      }
      EXPECT_LT(math::Angle(coins[next - 1]->transform().rotation(), math::kIdentity), 0.01f);
    }
  }
  EXPECT_EQ(next, coins.size());
  if (n < c.coinCount) {
    EXPECT_FALSE(shared.empty());  // several coins share a sample
  }
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SlopePatternTest,
    ::testing::Values(PatternCase{"Random", Pattern::Random, 10, RandomOffsets},
                      PatternCase{"Alternate", Pattern::Alternate, 10, AlternateOffsets},
                      PatternCase{"LeftOnly", Pattern::LeftOnly, 10, LeftOffsets},
                      PatternCase{"RightOnly", Pattern::RightOnly, 10, RightOffsets},
                      PatternCase{"Center", Pattern::Center, 10, CenterOffsets},
                      PatternCase{"Zigzag", Pattern::Zigzag, 10, ZigzagOffsets},
                      PatternCase{"Both", Pattern::Both, 10, BothOffsets},
                      PatternCase{"MoreCoinsThanSamples", Pattern::Center, 60, CenterOffsets}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST_F(SlopeSpawnerTest, CoinsAboveTheRoadAreDroppedOntoItAndAlignedToIt) {
  // A landing deck under the far part of the flight, close enough for the placement ray.
  engine::BoxCollider& deck = Box("Deck", Vec3(0, 9.5f, 40), Vec3(40, 1, 40), skate::kRoadLayer);
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Center);
  spawner.trajectoryLength = 40;
  spawner.coinCount = 20;
  spawner.rotationOffset = Vec3(0, 90, 0);
  RunUntilIdle(spawner);

  const std::vector<Vec3>& samples = spawner.PredictedTrajectory();
  const std::vector<int> indices = CoinIndices(static_cast<int>(samples.size()), spawner.coinCount);
  const float deckTop = deck.bounds().max().y;
  int dropped = 0, floating = 0;
  for (size_t i = 0; i < indices.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec3 base = samples[static_cast<size_t>(indices[i])];
    const engine::Transform& placed = spawner.SpawnedObjects()[i]->transform();
    const bool overDeck = base.z > 20 && base.y + 5 - 10 <= deckTop && base.y + 5 >= deckTop;
    const Vec3 direction = math::Normalized(indices[i] > 0 ? base - samples[static_cast<size_t>(indices[i] - 1)]
                                                           : samples[1] - samples[0]);
    if (overDeck) {
      ++dropped;
      ExpectNear(placed.position(), Vec3(base.x, deckTop + 0.5f, base.z), 1e-3f, "dropped");
      // Up along the deck's normal, forward along the flight over the deck, then the offset turn.
      const engine::Quat aligned = math::LookRotation(math::Normalized(Vec3(direction.x, 0, direction.z)), math::kUp);
      EXPECT_LT(math::Angle(placed.rotation(), aligned * math::Euler(0, 90, 0)), 0.05f);
    } else {
      ++floating;
      ExpectNear(placed.position(), base + Vec3(0, 0.5f, 0), 1e-3f, "floating");
      EXPECT_LT(math::Angle(placed.rotation(), math::Euler(0, 90, 0)), 0.05f);
    }
  }
  EXPECT_GT(dropped, 0);
  EXPECT_GT(floating, 0);
}

TEST_F(SlopeSpawnerTest, PlacementIsSpreadOverFramesAndLaterRunsReuseTheObjects) {
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Both);
  spawner.coinCount = 50;  // 100 objects, 50 a frame: 25 points, then the other 25 the next frame
  RunUntilIdle(spawner);
  const auto& made = spawner.SpawnedObjects();
  ASSERT_EQ(made.size(), 100u);
  const int64_t firstFrame = made[0]->GetComponent<SlopeTestCoinStamp>()->frame;
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i]->GetComponent<SlopeTestCoinStamp>()->frame, firstFrame + (i < 50 ? 0 : 1)) << i;
  EXPECT_EQ(LinesWith(log, "[SlopeSpawner] Tạo object mới:").size(), 100u);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] ✓ Spawned 50 coins (target: 50), Total objects: 100"));

  // Another run moves the same objects.
  std::vector<engine::InstanceId> first;
  for (const auto& o : spawner.SpawnedObjects()) first.push_back(o->instanceId());
  log.Clear();
  spawner.PredictTrajectoryAndSpawn();
  RunUntilIdle(spawner);
  std::vector<engine::InstanceId> second;
  for (const auto& o : spawner.SpawnedObjects()) second.push_back(o->instanceId());
  EXPECT_EQ(second, first);
  EXPECT_TRUE(LinesWith(log, "Tạo object mới").empty());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] Hoàn thành! Objects needed: 100, Total: 100"));

  // Without automatic creation, a spawner with no objects left warns for every position.
  spawner.ClearSpawnedObjects();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] Destroying 100 objects"));
  spawner.autoCreateObjects = false;
  spawner.coinCount = 3;
  log.Clear();
  spawner.PredictTrajectoryAndSpawn();
  RunUntilIdle(spawner);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            Lines(6, "[SlopeSpawner] Không đủ objects và autoCreateObjects = false!"));
  EXPECT_TRUE(spawner.SpawnedObjects().empty());
}

TEST_F(SlopeSpawnerTest, StartPointsUseConsecutiveObjectsAndEachRestartsThePattern) {
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Alternate);
  spawner.coinCount = 5;
  spawner.startPoints.emplace_back(nullptr);  // a missing entry is skipped
  AddStartPoint(spawner, "Second Lane", 6);
  RunUntilIdle(spawner);

  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] Bắt đầu spawn cho 3 start points"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] --- Start point 1/3: Start ---"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[SlopeSpawner] Start point 1 là null"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] --- Start point 3/3: Second Lane ---"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[SlopeSpawner] Hoàn thành! Objects needed: 10, Total: 10"));
  EXPECT_EQ(LinesWith(log, "Completed sampling").size(), 2u);
  // Objects 0-4 on the first lane, 5-9 on the second; both lanes start on the same side (+side is
  // -x for a flight along +z).
  const auto& coins = spawner.SpawnedObjects();
  ASSERT_EQ(coins.size(), 10u);
  for (int lane = 0; lane < 2; ++lane) {
    const float laneX = lane == 0 ? 0.0f : 6.0f;
    for (int i = 0; i < 5; ++i) {
      const float x = coins[static_cast<size_t>(lane * 5 + i)]->transform().position().x;
      EXPECT_NEAR(x, laneX + (i % 2 == 0 ? -2.0f : 2.0f), 0.05f) << "lane " << lane << " coin " << i;
    }
  }
  EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
}

// What a run does with a part missing: it says so, places nothing for that start point, and still
// ends with its unlock.
struct MissingCase {
  const char* name;
  void (*remove)(SlopeTrajectorySpawner&, engine::Template& racer);
  LogLevel level;
  const char* line;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class SlopeMissingPartTest : public SlopeSpawnerTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SlopeMissingPartTest, IsReportedAndTheRunStillEndsWithItsUnlock) {
  const MissingCase& c = GetParam();
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Both);
  c.remove(spawner, *racer);
  RunUntilIdle(spawner);
  EXPECT_TRUE(log.Has(c.level, c.line)) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(spawner.SpawnedObjects().empty());
  EXPECT_EQ(CountNamed("[Simulation Instance]"), 0u);
  if (std::string(c.name) == "NoStartPoints")
    EXPECT_TRUE(locks.empty());
  else
    EXPECT_EQ(locks, (Lines{"lock Spawner", "unlock Spawner"}));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SlopeMissingPartTest,
    ::testing::Values(
        MissingCase{"SimulationTemplate", [](SlopeTrajectorySpawner& s, engine::Template&) { s.simulationPrefab = nullptr; },
                    LogLevel::Error, "[SlopeSpawner] Simulation Prefab không được assign!"},
        MissingCase{"CoinTemplate", [](SlopeTrajectorySpawner& s, engine::Template&) { s.spawnPrefab = nullptr; },
                    LogLevel::Error, "[SlopeSpawner] Spawn Prefab không được assign!"},
        MissingCase{"InitialDirection", [](SlopeTrajectorySpawner& s, engine::Template&) { s.initialDirection = nullptr; },
                    LogLevel::Error, "[SlopeSpawner] initialDirection là null! Không thể tính rotation!"},
        MissingCase{"Mover",
                    [](SlopeTrajectorySpawner&, engine::Template& t) {
                      t.root().world().DestroyImmediate(t.root().GetComponent<ZIVOMoveWithAccelerationRB>());
                    },
                    LogLevel::Error, "[SlopeSpawner] Không có ZIVOMoveWithAccelerationRB!"},
        MissingCase{"NoStartPoints", [](SlopeTrajectorySpawner& s, engine::Template&) { s.startPoints.clear(); },
                    LogLevel::Warning, "[SlopeSpawner] Không có startPoints!"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(SlopeSpawnerTest, OutsideTheRunningGameTheRequestsOnlyWarn) {
  engine::Template& authored = world().CreateTemplate("Jump Coins");
  auto* spawner = authored.root().AddComponent<SlopeTrajectorySpawner>();
  spawner->PredictTrajectoryAndSpawn();
  spawner->ForceRespawn();
  spawner->Respawn();
  EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"[SlopeSpawner] Cần chạy trong Play mode!",
                                                 "[SlopeSpawner] Cần chạy trong Play mode!",
                                                 "[SlopeSpawner] Respawn chỉ hoạt động trong Play mode!"}));
}

TEST_F(SlopeSpawnerTest, DestroyingTheSpawnerTakesItsObjectsAndARunningCopyWithIt) {
  SlopeTrajectorySpawner& spawner = MakeSpawner(Pattern::Center);
  spawner.spawnParent = &Make("Coins").transform();  // not under the spawner
  RunUntilIdle(spawner);
  ASSERT_EQ(spawner.SpawnedObjects().size(), 10u);
  spawner.PredictTrajectoryAndSpawn();
  Steps(10);
  ASSERT_EQ(CountNamed("[Simulation Instance]"), 1u);
  world().Destroy(&spawner.sceneObject());
  Steps(2);
  EXPECT_EQ(CountNamed("[Simulation Instance]"), 0u);
  EXPECT_EQ(world().FindObject("Coins")->childCount(), 0);
}

}  // namespace
}  // namespace slope_test
