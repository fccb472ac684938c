// The five authored levels, each loaded by the level loader under the top-level object "Level" as
// the game loads it, then raced by the demo race's director.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline_container.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_trigger_zone.h"
#include "game/race/demo_race_director.h"
#include "game/race/finish.h"
#include "game/race/hazards/pushable_character.h"
#include "game/race/runtime_level_loader.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"
#include "tests/game/race/authored_level_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;

constexpr int kLevels = 5;

class EachLevel : public AuthoredLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachLevel, LoadsWithoutAWarningIntoARaceReadyToStart) {
  ASSERT_TRUE(Load(GetParam()));
  for (const auto& e : log.entries())
    if (e.level != LogLevel::Info) ADD_FAILURE() << e.text;
  EXPECT_EQ(loader->AllInstances().size(), config->entities.size());

  // One track between 1 and 2 km.
  ASSERT_GT(merger->TotalCachedPoints(), 0);
  const float length = merger->mergedContainer->CalculateLength(0);
  EXPECT_GE(length, 1000.0f);
  EXPECT_LE(length, 2000.0f);

  // The player and five computer racers, all on that track, on the road at the start.
  std::vector<std::string> ai;
  int players = 0;
  for (auto* racer : world().FindObjectsOfType<SplineTripProcessor>()) {
    SceneObject& o = racer->sceneObject();
    EXPECT_EQ(racer->data.get(), merger) << o.name();
    EXPECT_TRUE(racer->IsDataValid()) << o.name();
    EXPECT_LT(OutsideTheRoad(o.transform().position()), -1.0f) << o.name();
    if (o.GetComponent<SimpleAIAvoid>()) ai.push_back(o.name());
    else players += o.name() == "Player";
  }
  EXPECT_EQ(players, 1);
  EXPECT_EQ(ai, (std::vector<std::string>{"AI 1", "AI 2", "AI 3", "AI 4", "AI 5"}));

  // A finish zone across the road near the end.
  SceneObject* finish = level->FindChild("FinishZone");
  ASSERT_NE(finish, nullptr);
  ASSERT_NE(finish->GetComponent<ZIVOTriggerZone>(), nullptr);
  auto* box = finish->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  const float t = NearestT(finish->transform().position());
  EXPECT_GT(t, 0.9f);
  EXPECT_LT(t, 1.0f);
  EXPECT_GE(finish->transform().lossyScale().x, 2 * 5.5f);

  // Coins on the road, and props beside it.
  int coins = 0;
  for (auto* spawner : world().FindObjectsOfType<SlopeTrajectorySpawner>()) {
    EXPECT_FALSE(spawner->SpawnedObjects().empty()) << spawner->sceneObject().name();
    for (const auto& coin : spawner->SpawnedObjects()) {
      ++coins;
      EXPECT_LT(OutsideTheRoad(coin->transform().position()), 0.0f);
    }
  }
  EXPECT_GE(coins, 10);
  int props = 0;
  for (auto* c : world().FindObjectsOfType<engine::BoxCollider>()) {
    SceneObject& o = c->sceneObject();
    if (c->isTrigger() || o.layer() != 0 || !o.isStatic()) continue;
    ++props;
    EXPECT_GT(OutsideTheRoad(o.transform().position()), 0.0f) << o.HierarchyPath();
  }
  EXPECT_GE(props, 20);
}

// The demo race's director, made once the level is in place, starts the racers, and the demo's
// driver steers the player: every racer rides the whole track on the road, in the air only over a
// jump (or while knocked off), and crosses the line.
TEST_P(EachLevel, EveryRacerRidesTheWholeTrackOnTheRoad) {
  ASSERT_TRUE(Load(GetParam()));
  DemoRaceDirector* race = StartDemoRace();
  ASSERT_NE(race, nullptr);
  const engine::LayerMask road = engine::Layers::Mask({"Road"});
  struct Worst {
    float sideOverRadius = -1e9f;  // |side distance| - half-width
    int offRoad = 0;               // steps in a row without the road under the racer
    int longestOffRoad = 0;
  };
  std::map<std::string, Worst> worst;
  for (int i = 0; i < static_cast<int>(100 / kStep) && !race->allFinished(); ++i) {
    Frames(1, kStep);
    if (!race->started()) continue;
    for (const DemoRaceDirector::Racer& r : race->racers()) {
      const SplineTripProcessor& f = *r.follower;
      Worst& w = worst[f.sceneObject().name()];
      // Off the road by design: knocked off (until the revive), or rolling out past the line.
      const auto* knock = f.sceneObject().GetComponentInChildren<PushableCharacter>();
      if (r.finished || (knock && knock->IsPushing())) {
        w.offRoad = 0;
        continue;
      }
      w.sideOverRadius = std::max(w.sideOverRadius, std::fabs(f.GetCachedSideDist()) - f.GetCachedRadius());
      engine::RaycastHit hit;
      const Vec3 up = f.GetCachedUpW();
      const bool onRoad = engine::Physics::Raycast(r.mover->transform().position() + up * 2.0f, -up, hit, 4.0f, road);
      w.offRoad = onRoad ? 0 : w.offRoad + 1;
      w.longestOffRoad = std::max(w.longestOffRoad, w.offRoad);
    }
  }
  EXPECT_TRUE(race->allFinished());
  ASSERT_EQ(worst.size(), 6u);
  for (const auto& [name, w] : worst) {
    SCOPED_TRACE(name);
    EXPECT_LE(w.sideOverRadius, 0.0f);
    EXPECT_LT(w.longestOffRoad * kStep, 1.5f);  // a jump's flight
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevel, ::testing::Range(1, kLevels + 1));

// The level's finish zone starts each racer's finish short of the demo's own line. From that step
// on the racer is finished for the demo race and nothing drives it again, so it rolls to a halt on
// the road, well short of the track's end.
TEST_F(AuthoredLevelTest, ARacerWhoseFinishTheZoneStartedStopsOnTheRoad) {
  ASSERT_TRUE(Load(1));
  DemoRaceDirector* race = StartDemoRace();
  ASSERT_NE(race, nullptr);
  std::map<std::string, int> started, recorded;  // racer -> step its finish started, step the race recorded it
  for (int i = 0; i < static_cast<int>(100 / kStep) && !race->allFinished(); ++i) {
    Frames(1, kStep);
    for (const DemoRaceDirector::Racer& r : race->racers()) {
      const SceneObject& o = r.mover->sceneObject();
      if (const Finish* f = o.GetComponentInChildren<Finish>(); f && f->IsFinished()) started.try_emplace(o.name(), i);
      if (r.finished) recorded.try_emplace(o.name(), i);
    }
  }
  ASSERT_TRUE(race->allFinished());
  Frames(static_cast<int>(5 / kStep), kStep);  // the roll-out
  ASSERT_EQ(started.size(), 6u);
  for (const DemoRaceDirector::Racer& r : race->racers()) {
    const std::string& name = r.mover->sceneObject().name();
    SCOPED_TRACE(name);
    ASSERT_TRUE(started.count(name));
    EXPECT_LE(recorded.at(name) - started.at(name), 1);  // the next step sees the finish
    const Vec3 p = r.mover->transform().position();
    EXPECT_LT(NearestT(p), 0.99f);  // the track ends at 1
    EXPECT_LT(OutsideTheRoad(p), 0.0f);
    EXPECT_TRUE(r.mover->IsGrounded());
    EXPECT_LT(glm::length(r.mover->GetComponent<engine::Rigidbody>()->velocity()), 0.5f);
  }
}

// Each level is longer, narrower at its narrowest and turns more than the one before.
TEST_F(AuthoredLevelTest, EachLevelIsHarderThanTheOneBefore) {
  struct Measure {
    float length = 0, narrowest = 1e9f, turning = 0;
  };
  std::vector<Measure> measures;
  for (int n = 1; n <= kLevels; ++n) {
    LevelConfigSO* c = world().assets().Load<LevelConfigSO>(LevelPath(n));
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->entities.empty());
    engine::Template* track = c->entities.front().prefab.get();
    ASSERT_NE(track, nullptr);
    SceneObject& placed = world().Instantiate(*track);
    Measure m;
    for (auto* r : placed.GetComponentsInChildren<SplineRoad>()) m.narrowest = std::min(m.narrowest, r->radius);
    const auto* built = placed.GetComponentInChildren<SplineTripMerger>();
    ASSERT_NE(built, nullptr);
    const engine::Spline& s = *built->mergedContainer->GetSpline(0);
    m.length = s.GetLength();
    const int steps = static_cast<int>(m.length / 5);
    for (int i = 1; i < steps; ++i) {
      const Vec3 a = s.EvaluateTangent(static_cast<float>(i - 1) / steps);
      const Vec3 b = s.EvaluateTangent(static_cast<float>(i) / steps);
      m.turning += std::fabs(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z));
    }
    measures.push_back(m);
    world().DestroyImmediate(&placed);
  }
  for (size_t k = 1; k < measures.size(); ++k) {
    SCOPED_TRACE("Level_" + std::to_string(k + 1));
    EXPECT_GT(measures[k].length, measures[k - 1].length);
    EXPECT_LT(measures[k].narrowest, measures[k - 1].narrowest);
    EXPECT_GT(measures[k].turning, measures[k - 1].turning);
  }
}

}  // namespace
}  // namespace skate::testing
