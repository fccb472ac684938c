#pragma once
// One traffic-jam puzzle level as a data asset: the grid, the exit, the estimated number of moves
// and the vehicles' 3D placements, with counts of the vehicles by how they block the target.

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"
#include "game/race/demos/pavo/vehicle_data.h"

namespace skate {

class TrafficJamLevelSO : public engine::DataAsset {
  SKATE_TYPE(TrafficJamLevelSO, engine::DataAsset)

 public:
  // Level Info
  int levelNumber = 0;
  int gridSize = 6;   // cells per side
  int depth = 0;      // the difficulty
  int width = 0;      // vehicles placed
  int minMoves = 0;   // estimated moves to free the target
  int exitRow = 2;
  // 3D Settings
  float cellSize = 2;
  engine::Vec3 gridCenter{0.0f};
  engine::Vec3 exitPosition{0.0f};
  // Vehicles
  std::vector<Vehicle3DData> vehicles;
  // Statistics
  int perpendicularBlockers = 0;
  int inlineBlockers = 0;
  int otherVehicles = 0;  // neither blocking nor the target

  void CalculateStatistics();

  static void Bind(engine::TypeBuilder<TrafficJamLevelSO>& t);
};

}  // namespace skate
