// The traffic-jam generator's conversion of the grid into the 3D level: how each vehicle blocks the
// target, where it stands in the world, the level's geometry, the move estimate and the spawning.

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/race/demos/pavo/traffic_jam_generator.h"

namespace skate {

using engine::Vec3;

// Only vehicles to the right of the target count. With the target at row 2, column 1, the first
// free column is 3: a vertical truck at row 0, column 4 covers rows 0 to 2 and is Perpendicular, a
// horizontal car at row 2, column 3 is Inline, and a vertical car starting at row 3 is None. A
// list without a target gives None throughout.
BlockingType TrafficJamGenerator::BlockingOf(const VehicleData& v, const std::vector<VehicleData>& vehicles) {
  if (v.isTarget) return BlockingType::None;
  const VehicleData* target = nullptr;
  for (const VehicleData& candidate : vehicles)
    if (candidate.isTarget) {
      target = &candidate;
      break;
    }
  if (!target) return BlockingType::None;
  const int firstFreeCol = target->col + target->length;
  const bool blocks = v.isHorizontal
                          ? v.row == target->row && v.col >= firstFreeCol
                          : v.row <= target->row && target->row <= v.row + v.length - 1 && v.col >= firstFreeCol;
  if (!blocks) return BlockingType::None;
  return v.isHorizontal == target->isHorizontal ? BlockingType::Inline : BlockingType::Perpendicular;
}

Vehicle3DData TrafficJamGenerator::PlacementOf(const VehicleData& v, BlockingType blocking) const {
  const float c = cellSize;
  const Vec3& o = gridCenterOffset;
  // Distance from the centre of the first cell to the middle of the vehicle: with cellSize 2 it is
  // 1 for a car and 2 for a truck.
  const float half = c * static_cast<float>(v.length - 1) * 0.5f;
  Vehicle3DData p;
  p.id = v.id;
  // Columns run along +x and rows along -z. With cellSize 2 and no offset, a vertical truck at row
  // 1, column 4 stands at x 8, z -4, the middle of its three rows.
  p.position = Vec3(o.x + c * static_cast<float>(v.col) + (v.isHorizontal ? half : 0), vehicleHeight * 0.5f + o.y,
                    -c * static_cast<float>(v.row) - (v.isHorizontal ? 0 : half) + o.z);
  // A vehicle lies along its own x axis; a vertical one is turned a quarter round onto its column.
  // The turn alone puts its length along the column, so its scale stays that of a horizontal one.
  p.rotation = v.isHorizontal ? Vec3(0.0f) : Vec3(0, 90, 0);
  // The factor 0.9 leaves a gap between vehicles end to end: a car is 3.6 long on its 4 units of
  // cells. Height and width do not follow cellSize, so they need adjusting along with it.
  p.scale = Vec3(c * static_cast<float>(v.length) * 0.9f, vehicleHeight, vehicleWidth);
  p.isTarget = v.isTarget;
  p.blockingType = blocking;
  p.gridRow = v.row;
  p.gridCol = v.col;
  p.length = v.length;
  p.isHorizontal = v.isHorizontal;
  return p;
}

Vec3 TrafficJamGenerator::GridCenter() const {
  // Measured between the centres of the first and last cells, hence gridSize - 1: six cells of
  // size 2 give 5.
  const float span = cellSize * static_cast<float>(gridSize - 1) * 0.5f;
  return Vec3(gridCenterOffset.x + span, gridCenterOffset.y, gridCenterOffset.z - span);
}

Vec3 TrafficJamGenerator::ExitPosition() const {
  // Lies two cells beyond the last column: on a grid of 6 with cellSize 2, that column is at x 10
  // and the exit at 14, before the offset.
  return Vec3(gridCenterOffset.x + cellSize * static_cast<float>(gridSize + 1),
              gridCenterOffset.y + vehicleHeight * 0.5f, gridCenterOffset.z - cellSize * static_cast<float>(exitRow));
}

int TrafficJamGenerator::EstimateMoves(const std::vector<VehicleData>& vehicles, int gridSize, int difficulty) {
  const VehicleData* target = nullptr;
  for (const VehicleData& v : vehicles)
    if (v.isTarget) {
      target = &v;
      break;
    }
  if (!target) return 0;
  int inlineCount = 0, perpendicular = 0;
  for (const VehicleData& v : vehicles) {
    const BlockingType b = BlockingOf(v, vehicles);
    if (b == BlockingType::Inline) ++inlineCount;
    if (b == BlockingType::Perpendicular) ++perpendicular;
  }
  // A weighted count, not a solved puzzle. On a grid of 6 with the target at column 1, three
  // perpendicular blockers, one inline and difficulty 3, it gives 3 + 9 + 8 = 20. The difficulty
  // is used unclamped, unlike in BlockerSplit.
  return (gridSize - target->col - target->length) + 3 * perpendicular + 2 * (inlineCount + difficulty);
}

std::vector<engine::SceneObject*> TrafficJamGenerator::SpawnLevel(TrafficJamLevelSO* level, engine::Template* carPrefab,
                                                                  engine::Template* truckPrefab) {
  std::vector<engine::SceneObject*> spawned;
  if (!level) {
    engine::Log::Warning("[TrafficJamGenerator] SpawnLevel: no level given.", this);
    return spawned;
  }
  // Position, turn and scale come from the stored level, so this generator's present grid settings
  // have no effect on it.
  for (const Vehicle3DData& p : level->vehicles) {
    engine::Template* prefab = p.length == 2 ? carPrefab : truckPrefab;
    if (!prefab) {
      engine::Log::Warning(fmt::format("[TrafficJamGenerator] SpawnLevel: no {} template for vehicle {}.",
                                       p.length == 2 ? "car" : "truck", p.id),
                           this);
      // A skipped vehicle leaves no gap in the result, so with a template missing the returned
      // indexes no longer match the level's list.
      continue;
    }
    engine::SceneObject& o = world().Instantiate(*prefab);
    o.transform().setPosition(p.position);
    o.transform().setEulerAngles(p.rotation);
    o.transform().setLocalScale(p.scale);
    o.setName(p.isTarget ? std::string("TargetVehicle") : fmt::format("Vehicle_{}", p.id));
    spawned.push_back(&o);
  }
  return spawned;
}

}  // namespace skate
