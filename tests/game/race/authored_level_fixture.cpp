/*
 * Loads a numbered level into a test world and measures points against its track. SetUp prepares
 * the loader under a fixed random seed; Load then runs frames until the level has started and its
 * coins are laid, and looks up the merger. Both track measures read that merger, so they need a
 * successful Load first, while StartDemoRace adds a driver and a director to the loaded level.
 */
#include "tests/game/race/authored_level_fixture.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline_container.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_player_driver.h"
#include "game/track/spline_trip_processor.h"

namespace skate::testing {

std::string LevelPath(int n) { return "levels/Level_" + std::to_string(n) + ".json"; }

void AuthoredLevelTest::SetUp() {
  WorldTest::SetUp();
  engine::Random::Shared().InitState(7);
  level = &Make("Level");
  loader = level->AddComponent<RuntimeLevelLoader>();
  loader->loadOnStart = false;
  loader->onLevelStarted.Subscribe([this] { started = true; });
}

bool AuthoredLevelTest::Load(int n) {
  config = world().assets().Load<LevelConfigSO>(LevelPath(n));
  if (!config) return false;
  loader->LoadLevelSO(config);
  // Waits at most 100 frames, 2 s at 0.02 s each, for the start event; the coin wait below may
  // take 1000 frames, or 20 s.
  for (int i = 0; i < 100 && !started; ++i) Frames(1, kStep);
  for (int i = 0; i < 1000 && CoinsBusy(); ++i) Frames(1, kStep);
  merger = world().FindObject("/Level/Track/TrackMerger")->GetComponent<SplineTripMerger>();
  return started && !CoinsBusy() && merger;
}

bool AuthoredLevelTest::CoinsBusy() {
  for (auto* s : world().FindObjectsOfType<SlopeTrajectorySpawner>())
    if (s->IsBusy()) return true;
  return false;
}

// Negative on the road and positive beside it: 3 from the centre with a radius of 5.5 gives -2.5.
// Height is ignored.
float AuthoredLevelTest::OutsideTheRoad(const engine::Vec3& p) const {
  CachedSplinePoint nearest;
  int index = -1;
  merger->FindNearestPointFromCache(p, -1, nearest, index);
  // The cached position is local to the merged container, so it must become a world position
  // before it is compared with p.
  const engine::Vec3 centre = merger->mergedContainer->transform().TransformPoint(nearest.position);
  return std::hypot(p.x - centre.x, p.z - centre.z) - nearest.radius;
}

float AuthoredLevelTest::NearestT(const engine::Vec3& p) const {
  CachedSplinePoint nearest;
  int index = -1;
  merger->FindNearestPointFromCache(p, -1, nearest, index);
  return nearest.t;
}

DemoRaceDirector* AuthoredLevelTest::StartDemoRace() {
  engine::SceneObject* player = level->Find("Racers/Player");
  if (!player) return nullptr;
  auto* driver = Make("PlayerInput").AddComponent<DemoPlayerDriver>();
  driver->mover = player->GetComponent<ZIVOMoveWithAccelerationRB>();
  driver->follower = player->GetComponent<SplineTripProcessor>();
  return Make("Race").AddComponent<DemoRaceDirector>();
}

}  // namespace skate::testing
