/*
 * Builds one level per GenerateLevelSO call: it seeds the generator, empties the occupied cells,
 * has GenerateVehicles fill a vehicle list, then turns that list into a stored asset. The target
 * goes in first, the strategic blockers next and the random vehicles last, so later ones must fit
 * around earlier ones. The placement steps draw from the one randomGen, so adding, removing or
 * reordering a draw changes the levels that existing seeds give. The occupied cells and the list
 * must grow together, which is why placed blockers and random vehicles go through Add.
 */
#include "game/race/demos/pavo/traffic_jam_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

namespace {

// The size is tested before a blocker is added, so a list of 14 can still grow to 15.
constexpr size_t kMaxVehiclesBeforeBlockers = 14;  // no strategic blocker once the list holds more
constexpr int kTriesPerBlocker = 100;
constexpr int kRandomAttempts = 1000;

// The dash keeps cells apart once an index has two digits: row 1, column 11 gives "1-11" and row
// 11, column 1 gives "11-1", where plain joining would give "111" for both.
std::string CellKey(int row, int col) { return fmt::format("{}-{}", row, col); }

}  // namespace

// Level 3 at difficulty 2 gives 3200. Pairs stay distinct while the difficulty is within 0..9;
// level 1 at difficulty 10 equals level 2 at difficulty 0. The vehicle count is not part of the
// seed, so a larger count repeats the smaller one's vehicles and then adds more.
uint32_t TrafficJamGenerator::SeedFor(int levelNumber, int difficulty) {
  return static_cast<uint32_t>(levelNumber) * 1000u + static_cast<uint32_t>(difficulty) * 100u;
}

std::pair<int, int> TrafficJamGenerator::BlockerSplit(int difficulty) const {
  const int total = std::clamp(difficulty, 1, 4) + 1;  // difficulty + 1 within 2..5, without overflow
  // The product in single precision, as authored: 0.7 x 5 is 3.5 there, which rounds to 4.
  const int perpendicular = engine::math::RoundToInt(perpendicularBlockingRatio * static_cast<float>(total));
  // The inline share is the remainder, so the two always add up to the total. With the ratio at
  // 0.7, difficulty 1 gives (1, 1), difficulty 2 gives (2, 1) and difficulty 3 gives (3, 1).
  return {perpendicular, total - perpendicular};
}

// Walks the cells from the first one and stops at the first that is off the grid or taken. On a
// grid of 6, a vertical truck at row 4 fails at its third cell, row 6. It changes nothing, so a
// failed try leaves no trace.
bool TrafficJamGenerator::Fits(int row, int col, int length, bool horizontal) const {
  for (int i = 0; i < length; ++i) {
    const int r = horizontal ? row : row + i;
    const int c = horizontal ? col + i : col;
    if (r < 0 || r >= gridSize || c < 0 || c >= gridSize) return false;
    if (occupiedCells.count(CellKey(r, c))) return false;
  }
  return true;
}

// Does not test the cells itself: blockers and random vehicles are passed through Fits beforehand,
// and the target is marked while the grid is still empty.
void TrafficJamGenerator::MarkCells(const VehicleData& v) {
  for (int i = 0; i < v.length; ++i)
    occupiedCells.insert(v.isHorizontal ? CellKey(v.row, v.col + i) : CellKey(v.row + i, v.col));
}

// Uses up exactly one draw. With truckRatio 0.3, a draw above about 0.7 makes a truck.
int TrafficJamGenerator::DrawLength() {
  const bool truck = (1 - truckRatio) < randomGen.NextDouble();
  return truck ? 3 : 2;
}

// The caller must have checked the place with Fits. The id is the list size before the append, so
// it equals the vehicle's index, and the cast to VehicleType holds because lengths are drawn as 2
// or 3.
void TrafficJamGenerator::Add(std::vector<VehicleData>& vehicles, int row, int col, int length, bool horizontal) {
  VehicleData v;
  v.id = static_cast<int>(vehicles.size());
  v.row = row;
  v.col = col;
  v.length = length;
  v.isHorizontal = horizontal;
  v.vehicleType = static_cast<VehicleType>(length);
  MarkCells(v);
  vehicles.push_back(v);
}

void TrafficJamGenerator::PlacePerpendicularBlockers(int count, std::vector<VehicleData>& vehicles) {
  const int firstFreeCol = targetVehicle.col + targetVehicle.length;
  for (int n = 0; n < count; ++n) {
    if (vehicles.size() > kMaxVehiclesBeforeBlockers) return;
    for (int attempt = 0; attempt < kTriesPerBlocker; ++attempt) {
      const int length = DrawLength();
      const int col = randomGen.Next(firstFreeCol, gridSize);
      // The length is drawn first because the lowest start row depends on it. With exitRow 2 on a
      // grid of 6, the lower bound is 1 and the upper one 4 for both lengths.
      const int row = randomGen.Next(std::max(0, exitRow - 1), std::min(gridSize - length + 1, exitRow + 2));
      // The drawn range reaches one row below the exit row, so the crossing test is needed: with
      // exitRow 2, a start at row 3 is turned down and costs a try.
      if (row <= exitRow && exitRow < row + length && Fits(row, col, length, false)) {
        Add(vehicles, row, col, length, false);
        break;
      }
    }
  }
}

void TrafficJamGenerator::PlaceInlineBlockers(int count, std::vector<VehicleData>& vehicles) {
  const int firstFreeCol = targetVehicle.col + targetVehicle.length;
  for (int n = 0; n < count; ++n) {
    if (vehicles.size() > kMaxVehiclesBeforeBlockers) return;
    for (int attempt = 0; attempt < kTriesPerBlocker; ++attempt) {
      const int length = DrawLength();
      // The longer the vehicle, the fewer the columns: with the target at column 1 on a grid of 6,
      // the bounds are 3 and 5 for a car but 3 and 4 for a truck.
      const int col = randomGen.Next(firstFreeCol, gridSize - length + 1);
      if (Fits(exitRow, col, length, true)) {
        Add(vehicles, exitRow, col, length, true);
        break;
      }
    }
  }
}

// vehicleCount is the total, target and blockers included: with 8 asked for and 5 placed, three
// are added, and none if the list is already that long. A random vehicle may also land in front of
// the target; BlockingOf later judges it by its place alone.
void TrafficJamGenerator::PlaceRandomVehicles(int vehicleCount, std::vector<VehicleData>& vehicles) {
  for (int attempt = 0; attempt < kRandomAttempts && static_cast<int>(vehicles.size()) < vehicleCount; ++attempt) {
    const double d1 = randomGen.NextDouble();
    const double d2 = randomGen.NextDouble();
    const bool horizontal = d1 > 0.5;
    const int length = (1 - truckRatio) < d2 ? 3 : 2;
    const int row = randomGen.Next(0, gridSize - (horizontal ? 0 : length - 1));
    const int col = randomGen.Next(0, gridSize - (horizontal ? length - 1 : 0));
    if (Fits(row, col, length, horizontal)) Add(vehicles, row, col, length, horizontal);
  }
}

std::vector<VehicleData> TrafficJamGenerator::GenerateVehicles(int difficulty, int vehicleCount) {
  std::vector<VehicleData> vehicles;
  targetVehicle = VehicleData{};
  targetVehicle.row = exitRow;
  targetVehicle.col = randomGen.Next(0, 2);
  targetVehicle.length = 2;
  targetVehicle.isHorizontal = true;
  targetVehicle.vehicleType = VehicleType::Car;
  targetVehicle.isTarget = true;
  // Marked and appended here rather than through Add, which does not set isTarget. Both must come
  // before the blockers, which would otherwise be free to take the target's cells.
  MarkCells(targetVehicle);
  vehicles.push_back(targetVehicle);

  const auto [perpendicular, inlineCount] = BlockerSplit(difficulty);
  // The kind placed first has first pick of the cells to the right of the target, so this flag
  // changes the level even with the same seed.
  if (prioritizePerpendicularBlocking) {
    PlacePerpendicularBlockers(perpendicular, vehicles);
    PlaceInlineBlockers(inlineCount, vehicles);
  } else {
    PlaceInlineBlockers(inlineCount, vehicles);
    PlacePerpendicularBlockers(perpendicular, vehicles);
  }
  PlaceRandomVehicles(vehicleCount, vehicles);
  return vehicles;
}

TrafficJamLevelSO* TrafficJamGenerator::GenerateLevelSO(int levelNumber, int difficulty, int vehicleCount) {
  randomGen = PuzzleRandom(SeedFor(levelNumber, difficulty));
  // The cells stay filled after a generation for OccupiedCells to report, so without this the
  // previous level's vehicles would block the new one.
  occupiedCells.clear();
  std::vector<VehicleData> vehicles;
  try {
    vehicles = GenerateVehicles(difficulty, vehicleCount);
  } catch (const PuzzleRandom::InvalidRange& e) {
    engine::Log::Error(fmt::format("[TrafficJamGenerator] Level {} (difficulty {}) cannot be made with these "
                                   "settings: {}.",
                                   levelNumber, difficulty, e.what()),
                       this);
    // No asset has been created yet, so a failed generation leaves none behind.
    return nullptr;
  }

  auto level = std::make_unique<TrafficJamLevelSO>();
  level->setName(fmt::format("TrafficJamLevel_{}", levelNumber));
  level->levelNumber = levelNumber;
  level->gridSize = gridSize;
  // Depth takes the difficulty passed in, and width the number of vehicles really placed; the
  // generator's own depth and width settings are not used here.
  level->depth = difficulty;
  level->width = static_cast<int>(vehicles.size());
  level->exitRow = exitRow;
  level->cellSize = cellSize;
  level->gridCenter = GridCenter();
  level->exitPosition = ExitPosition();
  // Blocking is judged against the target found in the list, so this runs once the list is
  // complete.
  for (const VehicleData& v : vehicles) level->vehicles.push_back(PlacementOf(v, BlockingOf(v, vehicles)));
  level->minMoves = EstimateMoves(vehicles, gridSize, difficulty);
  // Counts from the level's placements, so it must follow the loop that fills them.
  level->CalculateStatistics();
  // Ownership passes to the asset store; the caller gets a plain pointer and must not delete it.
  return static_cast<TrafficJamLevelSO*>(world().assets().Keep(std::move(level)));
}

void TrafficJamGenerator::Bind(engine::TypeBuilder<TrafficJamGenerator>& t) {
  t.Field("gridSize", &Self::gridSize).Header("Grid Settings");
  t.Field("exitRow", &Self::exitRow);
  t.Field("cellSize", &Self::cellSize).Header("3D Conversion Settings");
  t.Field("vehicleHeight", &Self::vehicleHeight);
  t.Field("vehicleWidth", &Self::vehicleWidth);
  t.Field("gridCenterOffset", &Self::gridCenterOffset);
  t.Field("depth", &Self::depth).Header("Difficulty Control").Range(1, 5);
  t.Field("width", &Self::width).Range(4, 15);
  t.Field("truckRatio", &Self::truckRatio).Header("Vehicle Distribution").Range(0, 1);
  t.Field("perpendicularBlockingRatio", &Self::perpendicularBlockingRatio).Header("Blocking Strategy").Range(0, 1);
  t.Field("prioritizePerpendicularBlocking", &Self::prioritizePerpendicularBlocking);
  t.Field("numberOfLevels", &Self::numberOfLevels).Header("Generation Settings");
  t.Field("saveFolderPath", &Self::saveFolderPath);
  t.Field("showDebugLogs", &Self::showDebugLogs).Header("Debug");
  t.Field("previewLevel", &Self::previewLevel).Header("Gizmos Preview");
  t.Field("showGrid", &Self::showGrid);
  t.Field("showVehicles", &Self::showVehicles);
  t.Field("showLabels", &Self::showLabels);
  t.Field("showBlockingInfo", &Self::showBlockingInfo);
  t.Method("GenerateLevelSO", &Self::GenerateLevelSO, {"levelNumber", "difficulty", "vehicleCount"});
  t.Method("SpawnLevel", &Self::SpawnLevel, {"level", "carPrefab", "truckPrefab"});
}

SKATE_REGISTER_TYPE(TrafficJamGenerator)

}  // namespace skate
