#pragma once
// Generates sliding-block traffic-jam puzzles, apart from the racing game: on a square grid a
// two-cell target car sits on the exit row and must drive out to the right; cars (two cells) and
// trucks (three) lying along rows or columns are placed to block it, strategic blockers first, then
// random ones. A level comes from a level number, a difficulty and a vehicle count through a seeded
// generator (the same inputs and settings give the same level), is converted into 3D placements and
// stored with an estimate of the moves it needs. SpawnLevel builds a stored level from a car and a
// truck template.
//
// Vehicles that find no free place within their tries are left out; the level records how many were
// placed. Settings that leave a draw no range (a grid too narrow for a blocker right of the target,
// an exit row at the grid's edge) make no level: the generation stops with an error.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"
#include "game/race/demos/pavo/puzzle_random.h"
#include "game/race/demos/pavo/traffic_jam_level_so.h"
#include "game/race/demos/pavo/vehicle_data.h"

namespace skate {

class TrafficJamGenerator : public engine::Behaviour {
  SKATE_TYPE(TrafficJamGenerator, engine::Behaviour)

 public:
  // Grid Settings
  int gridSize = 6;  // cells per side
  int exitRow = 2;   // row of the exit and of the target
  // 3D Conversion Settings
  float cellSize = 2;            // world size of a cell
  float vehicleHeight = 0.8f;
  float vehicleWidth = 1.8f;     // across the vehicle's length
  engine::Vec3 gridCenterOffset{0.0f};  // world position of the grid's top-left corner
  // Difficulty Control (the level tooling's settings)
  int depth = 3;  // 1..5
  int width = 8;  // 4..15 vehicles
  // Vehicle Distribution
  float truckRatio = 0.3f;  // 0..1: share of trucks among drawn vehicles
  // Blocking Strategy
  float perpendicularBlockingRatio = 0.7f;  // 0..1
  bool prioritizePerpendicularBlocking = true;
  // Generation Settings (the level tooling's)
  int numberOfLevels = 10;
  std::string saveFolderPath = "Assets/Resources/Levels";
  // Debug
  bool showDebugLogs = true;
  // Gizmos Preview
  engine::Ref<TrafficJamLevelSO> previewLevel;
  bool showGrid = true;
  bool showVehicles = true;
  bool showLabels = true;
  bool showBlockingInfo = true;

  // A new level kept by the world's asset store; nullptr (with an error) when the settings cannot
  // make one.
  TrafficJamLevelSO* GenerateLevelSO(int levelNumber, int difficulty, int vehicleCount);
  // One instance per placement, in list order: the car template for two-cell vehicles, the truck
  // template otherwise, named "TargetVehicle" or "Vehicle_<id>". Returns the instances made.
  std::vector<engine::SceneObject*> SpawnLevel(TrafficJamLevelSO* level, engine::Template* carPrefab,
                                               engine::Template* truckPrefab);

  // The level's seed: levelNumber x 1000 + difficulty x 100, wrapping in 32 bits.
  static uint32_t SeedFor(int levelNumber, int difficulty);
  // Strategic blockers for a difficulty: (perpendicular, inline).
  std::pair<int, int> BlockerSplit(int difficulty) const;
  // Whether a vehicle fits on the grid at that place, clear of the occupied cells.
  bool Fits(int row, int col, int length, bool horizontal) const;
  // How a vehicle blocks the target of the list (the first with isTarget).
  static BlockingType BlockingOf(const VehicleData& vehicle, const std::vector<VehicleData>& vehicles);
  Vehicle3DData PlacementOf(const VehicleData& vehicle, BlockingType blocking) const;
  static int EstimateMoves(const std::vector<VehicleData>& vehicles, int gridSize, int difficulty);
  engine::Vec3 GridCenter() const;
  engine::Vec3 ExitPosition() const;

  // The occupied cells of the latest generation ("row-col").
  const std::unordered_set<std::string>& OccupiedCells() const { return occupiedCells; }
  void MarkCells(const VehicleData& vehicle);
  void ClearCells() { occupiedCells.clear(); }

  static void Bind(engine::TypeBuilder<TrafficJamGenerator>& t);

 private:
  std::vector<VehicleData> GenerateVehicles(int difficulty, int vehicleCount);
  void PlacePerpendicularBlockers(int count, std::vector<VehicleData>& vehicles);
  void PlaceInlineBlockers(int count, std::vector<VehicleData>& vehicles);
  void PlaceRandomVehicles(int vehicleCount, std::vector<VehicleData>& vehicles);
  int DrawLength();
  void Add(std::vector<VehicleData>& vehicles, int row, int col, int length, bool horizontal);

  std::unordered_set<std::string> occupiedCells;
  PuzzleRandom randomGen{0};
  VehicleData targetVehicle;
};

}  // namespace skate
