#pragma once
// An authored level loaded by the level loader under the top-level object "Level" as the game
// loads it, in a fresh world per test with frames of one fixed step, and the track's measures.

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "game/race/demo_race_director.h"
#include "game/race/level_config_so.h"
#include "game/race/runtime_level_loader.h"
#include "game/track/spline_trip_merger.h"
#include "tests/support/world_test.h"

namespace skate::testing {

inline constexpr float kStep = 0.02f;  // a frame of one fixed step

std::string LevelPath(int n);

class AuthoredLevelTest : public WorldTest {
 protected:
  void SetUp() override;

  // Loads level n and runs until its coins are laid; false when it did not come.
  bool Load(int n);
  bool CoinsBusy();
  // The horizontal distance from a point to the track's centre line, less the road's half-width there.
  float OutsideTheRoad(const engine::Vec3& p) const;
  float NearestT(const engine::Vec3& p) const;
  // The demo race on the loaded level: its director, which starts the racers after its countdown,
  // and its driver steering the player ("Racers/Player"); nullptr without a player.
  DemoRaceDirector* StartDemoRace();

  engine::SceneObject* level = nullptr;
  RuntimeLevelLoader* loader = nullptr;
  LevelConfigSO* config = nullptr;
  SplineTripMerger* merger = nullptr;
  bool started = false;
};

}  // namespace skate::testing
