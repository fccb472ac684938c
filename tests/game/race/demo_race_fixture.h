#pragma once
// The demo race scene in a fresh world per test, one fixed step per frame, its racers and
// obstacles at hand.

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_race_director.h"
#include "game/track/spline_trip_processor.h"
#include "tests/support/world_test.h"

namespace skate::testing {

class DemoRaceTest : public WorldTest {
 protected:
  static constexpr float kStep = 0.02f;  // the world's fixed step: a frame of this length runs one

  void SetUp() override;
  void Steps(int n) { Frames(n, kStep); }
  // Steps until every racer has crossed the finish line, at most `seconds`; false when some has not.
  bool RunToTheFinish(float seconds = 60);

  engine::SceneObject& RacerObject(const std::string& name);
  std::vector<engine::Collider*> Obstacles();

  DemoRaceDirector* race = nullptr;
};

}  // namespace skate::testing
