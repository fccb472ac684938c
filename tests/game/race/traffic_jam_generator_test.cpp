// Traffic-jam puzzles: the seed and blocker arithmetic, where blockers may stand, blocking types,
// 3D placements and the level's geometry, the move estimate, impossible settings, reproducibility,
// the golden level and spawning a level.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "game/race/demos/pavo/puzzle_random.h"
#include "game/race/demos/pavo/traffic_jam_generator.h"
#include "tests/support/component_test.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

using engine::Vec3;

// The same relative path serves twice: the asset folder resolves it to a file on disk for the text
// comparison, and the world's asset loader opens it as a stored level.
constexpr const char* kGoldenPath = "levels/traffic_jam/TrafficJamLevel_3.json";

// Row and column give the vehicle's first cell; the rest of its length runs to the right when
// horizontal and into higher rows when not.
VehicleData Vehicle(int row, int col, int length, bool horizontal, bool target = false) {
  VehicleData v;
  v.row = row;
  v.col = col;
  v.length = length;
  v.isHorizontal = horizontal;
  v.isTarget = target;
  return v;
}

class PuzzleTest : public ComponentTest {
 protected:
  // The first call makes the component and later calls return the same one, so a setting changed
  // through this reference, such as gridSize, holds for the rest of that test.
  TrafficJamGenerator& Generator() { return gen ? *gen : *(gen = &Add<TrafficJamGenerator>("Traffic Jam")); }
  TrafficJamGenerator* gen = nullptr;
};

TEST(PuzzleArithmetic, SeedsWrapAndNoRangeIsAnError) {
  EXPECT_EQ(TrafficJamGenerator::SeedFor(3, 2), 3200u);
  // In 32-bit unsigned arithmetic INT_MAX * 1000 wraps to 4294966296, and adding 100 gives
  // 4294966396. The cast matters: the signed product would overflow, which is undefined.
  EXPECT_EQ(TrafficJamGenerator::SeedFor(INT_MAX, 1), static_cast<uint32_t>(INT_MAX) * 1000u + 100u);
  PuzzleRandom r(1);
  EXPECT_THROW(r.Next(4, 4), PuzzleRandom::InvalidRange);
  EXPECT_THROW(r.Next(5, 4), PuzzleRandom::InvalidRange);
  for (int i = 0; i < 100; ++i) {
    // The upper bound is exclusive, so this draws 2, 3 or 4. That is why equal bounds leave
    // nothing to draw and throw just as reversed ones do.
    const int v = r.Next(2, 5);
    EXPECT_GE(v, 2);
    EXPECT_LT(v, 5);
    const double d = r.NextDouble();
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 1);
  }
}

TEST_F(PuzzleTest, BlockersSplitByTheRatioRoundedInSinglePrecisionHalvesToEven) {
  struct Case {
    int difficulty, perpendicular, inlineCount;
  };
  // From difficulty 4 on the split stays at 4 perpendicular and 1 inline; INT_MAX checks that a
  // huge difficulty reaches that ceiling without overflowing on the way.
  for (const Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 3, 1}, Case{4, 4, 1}, Case{9, 4, 1},
                       Case{INT_MAX, 4, 1}}) {
    EXPECT_EQ(Generator().BlockerSplit(c.difficulty), std::make_pair(c.perpendicular, c.inlineCount))
        << c.difficulty;
  }
}

TEST_F(PuzzleTest, BlockersStandRightOfTheTargetAndEveryVehicleOnItsOwnCells) {
  TrafficJamGenerator& g = Generator();
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE(level);
    TrafficJamLevelSO* l = g.GenerateLevelSO(level, level % 5, 10);
    ASSERT_NE(l, nullptr);
    const Vehicle3DData& target = l->vehicles.at(0);
    EXPECT_TRUE(target.isTarget);
    EXPECT_EQ(target.gridRow, 2);
    EXPECT_LE(target.gridCol, 1);
    std::set<std::pair<int, int>> cells;
    int blockers = 0;
    for (const Vehicle3DData& v : l->vehicles) {
      for (int i = 0; i < v.length; ++i) {
        const int r = v.isHorizontal ? v.gridRow : v.gridRow + i, c = v.isHorizontal ? v.gridCol + i : v.gridCol;
        EXPECT_TRUE(r >= 0 && r < 6 && c >= 0 && c < 6);
        // The set refuses a pair it already holds, so two overlapping vehicles are reported at the
        // exact cell they share.
        EXPECT_TRUE(cells.insert({r, c}).second) << "cell " << r << "-" << c << " taken twice";
      }
      if (v.blockingType != BlockingType::None) {
        ++blockers;
        // A target starting in column 1 covers columns 1 and 2, so column 3 is the first where a
        // blocker may stand.
        EXPECT_GE(v.gridCol, target.gridCol + 2);
      }
    }
    // Here width holds the number of vehicles and depth, checked below, the difficulty; neither is
    // a size of the grid.
    EXPECT_EQ(l->width, static_cast<int>(l->vehicles.size()));
    EXPECT_EQ(l->perpendicularBlockers + l->inlineBlockers, blockers);
    // The 1 is the target itself: 8 vehicles with 3 blockers leave 8 - 1 - 3 = 4 others.
    EXPECT_EQ(l->otherVehicles, l->width - 1 - blockers);
    EXPECT_EQ(l->depth, level % 5);
  }
}

TEST(PuzzleBlocking, ByOrientationAndPlaceInFrontOfTheTarget) {
  const std::vector<VehicleData> level{Vehicle(2, 0, 2, true, true)};
  struct Case {
    VehicleData v;
    BlockingType expected;
  };
  // A vertical vehicle blocks when its rows include the target's row 2, as rows 0 to 2 do, and it
  // stands past the target's columns 0 and 1. A horizontal one must share the target's row.
  for (const Case& c : {Case{Vehicle(1, 4, 3, false), BlockingType::Perpendicular},  // rows 1 to 3 across row 2
                       Case{Vehicle(3, 4, 3, false), BlockingType::None},           // rows 3 to 5
                       Case{Vehicle(0, 2, 3, false), BlockingType::Perpendicular},
                       Case{Vehicle(2, 3, 2, true), BlockingType::Inline},
                       Case{Vehicle(1, 3, 2, true), BlockingType::None},
                       Case{Vehicle(2, 1, 3, false), BlockingType::None}}) {  // left of the target's front
    EXPECT_EQ(TrafficJamGenerator::BlockingOf(c.v, level), c.expected) << c.v.row << "," << c.v.col;
  }
  // The target lies in its own row, yet must not be counted as an inline blocker of itself.
  EXPECT_EQ(TrafficJamGenerator::BlockingOf(level[0], level), BlockingType::None);
}

TEST_F(PuzzleTest, PlacementsAndTheLevelsGeometry) {
  TrafficJamGenerator& g = Generator();
  // The numbers fit two units to a cell, with rows running towards negative z: columns 1 and 2
  // centre on 1.5 * 2 = 3 and row 2 gives -4. The length is 2 * 1.8 = 3.6.
  const Vehicle3DData car = g.PlacementOf(Vehicle(2, 1, 2, true), BlockingType::None);
  ExpectVec(car.position, Vec3(3, 0.4f, -4));
  ExpectVec(car.scale, Vec3(3.6f, 0.8f, 1.8f));
  EXPECT_EQ(car.rotation, Vec3(0.0f));

  const Vehicle3DData truck = g.PlacementOf(Vehicle(1, 4, 3, false), BlockingType::Perpendicular);
  ExpectVec(truck.position, Vec3(8, 0.4f, -4));
  EXPECT_EQ(truck.rotation, Vec3(0, 90, 0));
  // Turned a quarter round, a truck authored along x lies along its column: 5.4 along z, 1.8 across.
  ExpectVec(truck.scale, Vec3(5.4f, 0.8f, 1.8f));
  // The quarter turn swaps the x and z extents and may flip their signs, so only the magnitudes
  // are compared.
  const Vec3 extent = engine::math::Euler(truck.rotation) * Vec3(truck.scale.x, 0, truck.scale.z);
  EXPECT_NEAR(std::abs(extent.z), 5.4f, 1e-4f);
  EXPECT_NEAR(std::abs(extent.x), 1.8f, 1e-4f);
  EXPECT_EQ(truck.blockingType, BlockingType::Perpendicular);
  EXPECT_EQ(truck.gridRow, 1);
  EXPECT_EQ(truck.gridCol, 4);

  // The centre lies between cells 2 and 3 on both axes, 2.5 * 2 = 5. The exit is on the target's
  // row at x = 14, beyond the last column's 5 * 2 = 10.
  ExpectVec(g.GridCenter(), Vec3(5, 0, -5));
  ExpectVec(g.ExitPosition(), Vec3(14, 0.4f, -4));
}

TEST(PuzzleEstimate, CountsTheWayOutTheBlockersAndTheDifficulty) {
  const std::vector<VehicleData> level{Vehicle(2, 0, 2, true, true), Vehicle(2, 4, 2, true),
                                       Vehicle(1, 2, 3, false), Vehicle(0, 3, 3, false), Vehicle(4, 0, 2, true)};
  // The target's front has 4 columns left to cross, 2 to 5. Three vehicles block it, one inline in
  // row 2 and two vertical ones crossing that row, and add 6; difficulty 2 adds the other 6. The
  // car in row 4 adds nothing.
  EXPECT_EQ(TrafficJamGenerator::EstimateMoves(level, 6, 2), 4 + 6 + 6);
  EXPECT_EQ(TrafficJamGenerator::EstimateMoves({Vehicle(0, 0, 2, true)}, 6, 2), 0);  // no target
}

TEST_F(PuzzleTest, RandomVehiclesStopAfterAThousandAttempts) {
  // Even at two cells each, the 36 cells hold at most 18 vehicles, so a request for 100 can end
  // only through the attempt limit. The result is a smaller level, not null.
  TrafficJamLevelSO* l = Generator().GenerateLevelSO(7, 3, 100);
  ASSERT_NE(l, nullptr);
  EXPECT_LT(l->width, 100);
  EXPECT_EQ(l->width, static_cast<int>(l->vehicles.size()));
}

TEST_F(PuzzleTest, SettingsThatLeaveADrawNoRangeMakeNoLevel) {
  TrafficJamGenerator& g = Generator();
  g.gridSize = 2;  // no column right of the target for a blocker
  // The failed draw must end as a null level and a logged error, not as an exception reaching the
  // caller.
  EXPECT_EQ(g.GenerateLevelSO(1, 2, 8), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[TrafficJamGenerator] Level 1 (difficulty 2) cannot be made"));
}

TEST_F(PuzzleTest, TheSameInputsGiveTheSameLevelAndTheGoldenLevelStands) {
  TrafficJamGenerator& g = Generator();
  const std::string first = engine::DataFiles::Dump(engine::DataFiles::WriteDataAsset(*g.GenerateLevelSO(3, 2, 8)));
  const std::string again = engine::DataFiles::Dump(engine::DataFiles::WriteDataAsset(*g.GenerateLevelSO(3, 2, 8)));
  EXPECT_EQ(first, again);
  // Difficulty 3 moves the seed from 3200 to 3300, and the stored depth differs as well.
  EXPECT_NE(first, engine::DataFiles::Dump(engine::DataFiles::WriteDataAsset(*g.GenerateLevelSO(3, 3, 8))));

  const std::string file = *engine::AssetFolder::FileOf(kGoldenPath);
  // With the variable set, the file is rewritten and then compared with itself, so set it only to
  // accept an intended change. The temporary stream closes at the end of this statement, before
  // the file is read back.
  if (std::getenv("SKATE_WRITE_GOLDEN")) std::ofstream(file) << first;
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(first, golden.str());

  // Loading through the asset system checks that the stored text also reads back as a level, which
  // the text comparison alone does not show.
  auto* stored = world().assets().Load<TrafficJamLevelSO>(kGoldenPath);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->levelNumber, 3);
  EXPECT_EQ(stored->depth, 2);
  EXPECT_EQ(stored->width, static_cast<int>(stored->vehicles.size()));
}

TEST_F(PuzzleTest, SpawnLevelBuildsEachPlacementFromItsTemplate) {
  TrafficJamGenerator& g = Generator();
  TrafficJamLevelSO* l = g.GenerateLevelSO(3, 2, 8);
  engine::Template& car = world().CreateTemplate("Car");
  engine::Template& truck = world().CreateTemplate("Truck");
  const std::vector<engine::SceneObject*> made = g.SpawnLevel(l, &car, &truck);
  ASSERT_EQ(made.size(), l->vehicles.size());
  EXPECT_EQ(made[0]->name(), "TargetVehicle");
  for (size_t i = 0; i < made.size(); ++i) {
    const Vehicle3DData& p = l->vehicles[i];
    if (i > 0) {
      EXPECT_EQ(made[i]->name(), "Vehicle_" + std::to_string(p.id));
    }
    ExpectVec(made[i]->transform().position(), p.position);
    ExpectVec(made[i]->transform().localScale(), p.scale);
    ExpectRotation(made[i]->transform().rotation(), engine::math::Euler(p.rotation), 0.01f);
  }
  EXPECT_TRUE(g.SpawnLevel(nullptr, &car, &truck).empty());
  const size_t trucks = static_cast<size_t>(std::count_if(l->vehicles.begin(), l->vehicles.end(),
                                                          [](const Vehicle3DData& v) { return v.length == 3; }));
  // Without a truck template the vehicles of length 3 are left out and the cars are still built,
  // so a missing template shortens the result instead of emptying it.
  EXPECT_EQ(g.SpawnLevel(l, &car, nullptr).size(), l->vehicles.size() - trucks);
}

}  // namespace
}  // namespace skate::testing
