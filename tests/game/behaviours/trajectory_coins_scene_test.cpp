// The authored jump scene: seven coin spawners, one per pattern, each lay their coins along the
// flight of a copy of the racer template over the ramp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using Pattern = SlopeTrajectorySpawner::SpawnPattern;

// Loads the scene, pairs each named spawner with its expected pattern, and steps frames until no
// spawner reports busy. Only then does it compare each spawner's predicted samples and spawned
// coins with the ramp's bounds and the spawner's own x. The lane table and the spawner list are
// read with one shared index, so both must keep the same order.
class TrajectoryCoinsSceneTest : public skate::testing::WorldTest {};

TEST_F(TrajectoryCoinsSceneTest, EachPatternsSpawnerLaysItsCoinsAlongTheJump) {
  ASSERT_TRUE(world().LoadScene("TrajectoryCoins"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  struct Lane {
    const char* name;
    Pattern pattern;
    int objectsPerPoint;
  };
  const Lane lanes[] = {{"Coins Random", Pattern::Random, 1},   {"Coins Alternate", Pattern::Alternate, 1},
                        {"Coins LeftOnly", Pattern::LeftOnly, 1}, {"Coins RightOnly", Pattern::RightOnly, 1},
                        {"Coins Center", Pattern::Center, 1},     {"Coins Zigzag", Pattern::Zigzag, 1},
                        {"Coins Both", Pattern::Both, 2}};
  std::vector<SlopeTrajectorySpawner*> spawners;
  for (const Lane& lane : lanes) {
    engine::SceneObject* o = world().FindObject(lane.name);
    // Fatal, because the next line dereferences the object.
    ASSERT_NE(o, nullptr) << lane.name;
    auto* spawner = o->GetComponent<SlopeTrajectorySpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->pattern, lane.pattern);
    spawners.push_back(spawner);
  }

  auto busy = [&] {
    for (auto* s : spawners)
      if (s->IsBusy()) return true;
    return false;
  };
  // One frame runs before the first poll, so a spawner that only starts working in a frame is not
  // taken for finished. The loop gives up after 1000 frames, 20 s at 0.02 s each, and the assert
  // below turns a stuck spawner into a failure instead of a hang.
  Frames(1, 0.02f);
  for (int i = 0; i < 1000 && busy(); ++i) Frames(1, 0.02f);
  Frames(1, 0.02f);
  ASSERT_FALSE(busy());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Warning));
  EXPECT_TRUE(world().FindObjectsByName("[Simulation Instance]", true).empty());

  const engine::Bounds ramp = world().FindObject("Jump Ramp")->GetComponent<engine::Collider>()->bounds();
  for (size_t k = 0; k < spawners.size(); ++k) {
    SCOPED_TRACE(lanes[k].name);
    const SlopeTrajectorySpawner& s = *spawners[k];
    const float laneX = s.transform().position().x;
    // With a coinCount of 10, Both needs 20 objects and every other lane 10.
    ASSERT_EQ(s.SpawnedObjects().size(), static_cast<size_t>(s.coinCount * lanes[k].objectsPerPoint));
    // The flight leaves the ramp's lip, rises and comes down again.
    const auto& samples = s.PredictedTrajectory();
    ASSERT_GE(samples.size(), 20u);
    float highest = samples.front().y;
    for (const auto& p : samples) highest = std::max(highest, p.y);
    EXPECT_GT(highest, samples.front().y + 1);
    EXPECT_LT(samples.back().y, highest - 1);
    for (const auto& coin : s.SpawnedObjects()) {
      const engine::Vec3 p = coin->transform().position();
      EXPECT_GT(p.z, ramp.max().z);
      EXPECT_GT(p.y, ramp.max().y - 1);
      // The distance is absolute, so one limit serves coins on either side of the lane; 1e-3
      // absorbs float rounding.
      EXPECT_LE(std::abs(p.x - laneX), s.spawnWidth + s.randomOffset.x + 1e-3f);
      EXPECT_EQ(coin->parent(), &s.sceneObject());
    }
  }
}

}  // namespace
