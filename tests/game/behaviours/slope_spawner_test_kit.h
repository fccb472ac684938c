#pragma once
// A jump for the trajectory coin spawner: a run-up platform and a ramp on the road layer above an
// empty drop, a racer template whose copies record the path they drive, a coin template that notes
// the frame it was made in, and a spawner that lays coins from a start point on the platform.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "tests/game/behaviours/zones_test_support.h"

namespace slope_test {

// Where the copies of the racer template were, at the start of each of their fixed steps (the
// position that the previous step's physics left).
struct PathPoint {
  engine::InstanceId copy;
  std::string name;
  engine::Vec3 position;
  bool visible;  // its body's renderer is on
};
std::vector<PathPoint>& RecordedPath();

// On the coin template: the frame in which the coin was made.
class SlopeTestCoinStamp : public engine::Behaviour {
  SKATE_TYPE(SlopeTestCoinStamp, engine::Behaviour)
 public:
  int64_t frame = -1;

 protected:
  void OnCreate() override;
};

class SlopeSpawnerTest : public zones_test::ZonesTest {
 protected:
  // The jump, along +z: the platform's top at y = 10 up to z = 0, then the ramp rising at 20°.
  static constexpr float kPlatformTop = 10;
  static constexpr float kRampAngle = 20;  // degrees
  static constexpr float kRampLength = 8;  // metres along its slope
  static engine::Vec3 RampLip();           // the top of the ramp's far edge, at x = 0

  void SetUp() override;
  void TearDown() override;

  // A spawner on the platform, its start point 10 m before the ramp; not yet run (spawnOnStart is
  // left on, so the run starts at the next frame).
  SlopeTrajectorySpawner& MakeSpawner(SlopeTrajectorySpawner::SpawnPattern pattern, float laneX = 0);
  engine::Transform& AddStartPoint(SlopeTrajectorySpawner& spawner, const std::string& name, float laneX);
  // Frames of one fixed step each until the spawner has nothing going (or `maxFrames` have run).
  void RunUntilIdle(const SlopeTrajectorySpawner& spawner, int maxFrames = 1500);
  // Objects named so in the loaded scenes, inactive ones included.
  size_t CountNamed(const std::string& name);

  // The racer template's mover, whose stats the respawn reads from its copies.
  class ZIVOMoveWithAccelerationRB& TemplateMover();

  engine::Template* racer = nullptr;
  engine::Template* coin = nullptr;
  std::vector<std::string> locks;  // "lock <object>" / "unlock <object>", in order
};

// The log lines from `first` that contain `part`, in order.
std::vector<std::string> LinesWith(const engine::LogCapture& log, const std::string& part);
// Index of the first line that contains `part` at or after `from`; -1 when none.
int FindLine(const engine::LogCapture& log, const std::string& part, int from = 0);

}  // namespace slope_test
