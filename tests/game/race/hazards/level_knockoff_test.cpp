// Knock-offs in a race on the first authored level: the leading computer racer is knocked off by the
// player, the last one falls far below the track on its own; after its revive each is back on the
// road and racing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_race_director.h"
#include "game/race/hazards/pushable_character.h"
#include "game/track/spline_trip_processor.h"
#include "tests/game/race/authored_level_fixture.h"

namespace skate::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

struct Knocked {
  SceneObject* root = nullptr;
  PushableCharacter* knock = nullptr;
  std::vector<std::string> events;
};

class LevelKnockOffTest : public AuthoredLevelTest {
 protected:
  void Seconds(float s) { Frames(static_cast<int>(s / kStep), kStep); }
  static void Listen(Knocked& k) {
    k.knock = k.root->GetComponentInChildren<PushableCharacter>();
    k.knock->onDeathBy += [&k] { k.events.push_back("onDeathBy"); };
    k.knock->onDeathSelf += [&k] { k.events.push_back("onDeathSelf"); };
    k.knock->onReset += [&k] { k.events.push_back("onReset"); };
  }
};

TEST_F(LevelKnockOffTest, AKnockedOffRacerIsBackOnTheRoadAndRacingAfterItsRevive) {
  ASSERT_TRUE(Load(1));
  DemoRaceDirector* race = StartDemoRace();
  ASSERT_NE(race, nullptr);
  SceneObject* player = level->Find("Racers/Player");
  while (!race->started()) Frames(1, kStep);
  Seconds(6);

  // The leading computer racer is knocked off as the player's pusher does it, the last one falls.
  Knocked pushed, fallen;
  float lead = -1, last = 2;
  for (const auto& r : race->racers()) {
    if (r.isPlayer) continue;
    const float t = r.follower->GetCachedNearestT();
    if (t > lead) lead = t, pushed.root = &r.mover->sceneObject();
    if (t < last) last = t, fallen.root = &r.mover->sceneObject();
  }
  ASSERT_NE(pushed.root, fallen.root);
  Listen(pushed);
  Listen(fallen);
  pushed.knock->PushBy(player->GetComponent<engine::Rigidbody>());
  // Far below the track its follower reports the fall, which the racer template joins to the knock-off.
  auto* body = fallen.root->GetComponent<engine::Rigidbody>();
  body->setPosition(body->position() - Vec3(0, 80, 0));
  Frames(2, kStep);
  EXPECT_EQ(pushed.events, std::vector<std::string>{"onDeathBy"});
  EXPECT_EQ(fallen.events, std::vector<std::string>{"onDeathSelf"});

  Seconds(10.5f);  // both revived, and landed from 15 m above the track
  EXPECT_EQ(fallen.events, (std::vector<std::string>{"onDeathSelf", "onReset"}));
  const engine::LayerMask road = engine::Layers::Mask({"Road"});
  for (Knocked* k : {&pushed, &fallen}) {
    SCOPED_TRACE(k->root->name());
    EXPECT_FALSE(k->knock->IsPushing());
    auto* mover = k->root->GetComponent<ZIVOMoveWithAccelerationRB>();
    auto* follower = k->root->GetComponent<SplineTripProcessor>();
    EXPECT_TRUE(mover->enabled());
    EXPECT_TRUE(follower->enabled());
    EXPECT_TRUE(k->root->GetComponent<SimpleAIAvoid>()->enabled());
    // Racing: on the road (in the air only over a jump) and gaining ground over the next three seconds.
    const float t0 = follower->GetCachedNearestT();
    int offRoad = 0, longestOffRoad = 0;
    const int steps = static_cast<int>(3 / kStep);
    for (int i = 0; i < steps; ++i) {
      Frames(1, kStep);
      engine::RaycastHit hit;
      const Vec3 up = follower->GetCachedUpW();
      const bool onRoad = engine::Physics::Raycast(k->root->transform().position() + up * 2.0f, -up, hit, 4.0f, road);
      offRoad = onRoad ? 0 : offRoad + 1;
      longestOffRoad = std::max(longestOffRoad, offRoad);
      EXPECT_LE(std::fabs(follower->GetCachedSideDist()), follower->GetCachedRadius());
    }
    EXPECT_LT(longestOffRoad * kStep, 1.5f);
    EXPECT_EQ(offRoad, 0);
    EXPECT_GT(follower->GetCachedNearestT() - t0, 0.03f);  // over 30 m of a 1.1 km track
    EXPECT_GT(mover->CurrentSpeed(), 40);
  }
}

}  // namespace
}  // namespace skate::testing
