// The demo race from start to finish: the countdown, a whole lap of every racer on the road, the
// computer racers' lanes, the player's scripted driver passing the obstacles, the finish and the
// report's text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/race/demo_player_driver.h"
#include "game/race/demo_race_report.h"
#include "tests/game/race/demo_race_fixture.h"

namespace skate::testing {
namespace {

using engine::Vec3;
using Racer = DemoRaceDirector::Racer;

std::string NameOf(const Racer& r) { return r.mover->sceneObject().name(); }

TEST_F(DemoRaceTest, HoldsTheRacersThroughTheCountdownThenStartsThemAll) {
  Steps(1);
  ASSERT_EQ(race->racers().size(), 6u);
  EXPECT_EQ(std::count_if(race->racers().begin(), race->racers().end(), [](const Racer& r) { return r.isPlayer; }), 1);
  Steps(static_cast<int>(race->countdownSeconds / kStep) - 5);
  EXPECT_FALSE(race->started());
  for (const Racer& r : race->racers()) {
    EXPECT_TRUE(r.mover->isPause) << NameOf(r);
    EXPECT_EQ(r.mover->CurrentSpeed(), 0) << NameOf(r);
  }
  Steps(10);
  ASSERT_TRUE(race->started());
  EXPECT_TRUE(log.Has("[DemoRace] GO!"));
  for (const Racer& r : race->racers()) {
    EXPECT_FALSE(r.mover->isPause) << NameOf(r);
    EXPECT_GT(r.mover->CurrentSpeed(), 0) << NameOf(r);
  }
}

// Every fixed step of the whole lap, for every racer: within the road's half-width, with the road
// found under it along the track's down axis, resting on it or at most hovering within the mover's
// grounded band above it. Where two of the level's roads (or two splines of one) meet, their knots'
// up vectors differ by a few degrees, so the surface has a small step toward its edges; a racer
// crossing it dips into it for a moment, far less than the height of its road ray's origin
// (0.5 m), which must stay above the road for the racer to keep it. At the end every racer has
// crossed the line and rolled to a halt on the road.
TEST_F(DemoRaceTest, EveryRacerRidesAFullLapOnTheRoad) {
  const engine::LayerMask road = engine::Layers::Mask({"Road"});
  struct Worst {
    float sideOverRadius = -1e9f;  // |side distance| - radius
    float sunk = -1e9f;            // metres of the road surface above the racer's pivot
    float hover = -1e9f;           // metres of the pivot above the road surface
    int noRoad = 0;
  };
  std::map<std::string, Worst> worst;
  for (int i = 0; i < static_cast<int>(60 / kStep) && !race->allFinished(); ++i) {
    Steps(1);
    if (!race->started()) continue;
    for (const Racer& r : race->racers()) {
      const SplineTripProcessor& f = *r.follower;
      ASSERT_TRUE(f.IsDataValid());
      Worst& w = worst[NameOf(r)];
      w.sideOverRadius = std::max(w.sideOverRadius, std::fabs(f.GetCachedSideDist()) - f.GetCachedRadius());
      const Vec3 up = f.GetCachedUpW();
      const Vec3 pivot = r.mover->transform().position();
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(pivot + up * 2.0f, -up, hit, 4.0f, road)) {
        ++w.noRoad;
        continue;
      }
      const float surface = 2.0f - hit.distance;  // along up, from the pivot
      w.sunk = std::max(w.sunk, surface);
      w.hover = std::max(w.hover, -surface);
    }
  }
  ASSERT_TRUE(race->allFinished());
  ASSERT_EQ(worst.size(), 6u);
  for (const auto& [name, w] : worst) {
    SCOPED_TRACE(name);
    EXPECT_LE(w.sideOverRadius, 0);
    EXPECT_EQ(w.noRoad, 0);
    EXPECT_LT(w.sunk, 0.25f);
    EXPECT_LT(w.hover, 0.5f);  // the ray still finds the road within its grounded distance
  }
  Steps(static_cast<int>(5 / kStep));  // the coast after the line
  for (const Racer& r : race->racers()) {
    EXPECT_GE(r.follower->GetCachedNearestT(), race->finishT) << NameOf(r);
    EXPECT_LT(glm::length(r.mover->GetComponent<engine::Rigidbody>()->velocity()), 0.5f) << NameOf(r);
    EXPECT_TRUE(r.mover->IsGrounded()) << NameOf(r);
  }
}

// Each computer racer takes its first lane toward the side of the track it started on, and every
// obstacle its cast finds ahead moves it across its lane origin.
TEST_F(DemoRaceTest, ComputerRacersChooseLanesOnTheirSideAndSwitchAtObstacles) {
  Steps(static_cast<int>((race->countdownSeconds + 1) / kStep));
  ASSERT_TRUE(race->started());
  int switches = 0;
  for (const Racer& r : race->racers()) {
    if (r.isPlayer) continue;
    auto* ai = r.mover->GetComponent<SimpleAIAvoid>();
    ASSERT_TRUE(ai->LaneInitialized()) << NameOf(r);
    const float startSide = r.mover->type()->FindField("startSPlineSideDist")->get(r.mover.get()).asFloat();
    EXPECT_EQ(ai->TargetJoystickX() > 0, startSide >= 0) << NameOf(r);
    EXPECT_GE(std::fabs(ai->TargetJoystickX()), 0.2f) << NameOf(r);
  }
  ASSERT_TRUE(RunToTheFinish());
  for (const std::string& line : log.Texts(engine::LogLevel::Info)) switches += line.rfind("[AI] Switch lane", 0) == 0;
  EXPECT_GE(switches, 5);  // eight obstacles, five computer racers
}

// The scripted player keeps to the centre line away from obstacles and passes each of them with its
// body clear of the obstacle's box.
TEST_F(DemoRaceTest, ThePlayersDriverPassesEveryObstacleUntouched) {
  engine::SceneObject& player = RacerObject("Player");
  auto* driver = world().FindObjectOfType<DemoPlayerDriver>();
  ASSERT_NE(driver, nullptr);
  const std::vector<engine::Collider*> obstacles = Obstacles();
  ASSERT_EQ(obstacles.size(), 8u);
  std::vector<float> nearest(obstacles.size(), 1e9f);
  int avoidingSteps = 0, steps = 0;
  float centreDistance = 0;
  const auto* follower = player.GetComponent<SplineTripProcessor>();
  for (int i = 0; i < static_cast<int>(60 / kStep) && !race->allFinished(); ++i) {
    Steps(1);
    if (!race->started()) continue;
    const Vec3 pivot = player.transform().position(), up = follower->GetCachedUpW();
    for (size_t o = 0; o < obstacles.size(); ++o)
      for (float h : {0.4f, 0.9f, 1.4f}) {  // the racer's capsule: radius 0.4 from 0 to 1.8 m
        const Vec3 p = pivot + up * h;
        nearest[o] = std::min(nearest[o], glm::length(obstacles[o]->ClosestPoint(p) - p) - 0.4f);
      }
    ++steps;
    avoidingSteps += driver->IsAvoiding();
    if (!driver->IsAvoiding()) centreDistance += std::fabs(follower->GetCachedSideDist());
  }
  for (size_t o = 0; o < obstacles.size(); ++o) EXPECT_GT(nearest[o], 0.25f) << obstacles[o]->name();
  EXPECT_GT(avoidingSteps, 0);
  EXPECT_LT(centreDistance / std::max(1, steps - avoidingSteps), 1.0f);  // near the centre line on average
}

TEST_F(DemoRaceTest, StandingsPutTheFinishedFirstInTheirOrderThenTheFurthest) {
  while (!race->started()) Steps(1);
  Steps(static_cast<int>(20 / kStep));
  std::vector<const Racer*> midRace = race->Standings();
  for (size_t i = 1; i < midRace.size(); ++i)
    EXPECT_GE(midRace[i - 1]->follower->GetCachedNearestT(), midRace[i]->follower->GetCachedNearestT());
  ASSERT_TRUE(RunToTheFinish());
  std::vector<const Racer*> final = race->Standings();
  for (size_t i = 0; i < final.size(); ++i) EXPECT_EQ(final[i]->finishPlace, static_cast<int>(i) + 1);
  const std::vector<std::string> lines = DemoRaceReport::FinalLines(*race);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Standings: finishers in crossing order, then the rest by track progress:");
  EXPECT_EQ(lines[1].rfind("  1. " + NameOf(*final[0]), 0), 0u) << lines[1];
  // Each finisher shows the rank its finish reported, one rank each.
  std::vector<int> ranks;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t at = lines[i].find(", rank ");
    ASSERT_NE(at, std::string::npos) << lines[i];
    ranks.push_back(std::stoi(lines[i].substr(at + 7)));
  }
  std::sort(ranks.begin(), ranks.end());
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(DemoRaceReportText, FixedPointTextNeverReadsNegativeZero) {
  struct Case {
    double value;
    int decimals;
    bool plus;
    const char* text;
  };
  for (const Case c : {Case{-0.004, 2, false, "0.00"}, Case{-0.004, 2, true, "+0.00"}, Case{-0.006, 2, true, "-0.01"},
                       Case{3.14159, 4, false, "3.1416"}, Case{2.5, 2, true, "+2.50"}, Case{-0.0, 1, false, "0.0"}})
    EXPECT_EQ(DemoRaceReport::Fixed(c.value, c.decimals, c.plus), c.text) << c.value;
}

}  // namespace
}  // namespace skate::testing
