/*
 * Generates one level at the start, spawns its vehicles and describes the result as text. OnStart
 * stores the level and the spawn count that FinalLines reads later; without a generator, or when
 * generation yields no level, the level stays empty and FinalLines says so. GridLines works only
 * from the level passed to it.
 */
#include "game/race/demos/pavo/traffic_jam_demo.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

namespace {
constexpr int kLargestShownGrid = 26;  // one letter per vehicle and a readable line
}  // namespace

void TrafficJamDemo::OnStart() {
  TrafficJamGenerator* generator = GetComponent<TrafficJamGenerator>();
  if (!generator) {
    engine::Log::Warning("[TrafficJamDemo] No TrafficJamGenerator on this object: nothing to generate.", this);
    return;
  }
  // The generator's depth goes in as the difficulty and its width as the number of vehicles, which
  // is how the log and the report print the level's fields of those names.
  level = generator->GenerateLevelSO(levelNumber, generator->depth, generator->width);
  if (!level) return;
  generator->previewLevel = level;
  spawned = static_cast<int>(generator->SpawnLevel(level.get(), carPrefab.get(), truckPrefab.get()).size());
  engine::Log::Info(fmt::format("[TrafficJamDemo] Level {}: {} vehicles placed, {} spawned, about {} moves.",
                                level->levelNumber, level->width, spawned, level->minMoves),
                    this);
}

std::vector<std::string> TrafficJamDemo::GridLines(const TrafficJamLevelSO& l) {
  const int n = l.gridSize;
  // The size is checked before the casts to size_t below, where a negative one would turn into a
  // huge allocation.
  if (n <= 0 || n > kLargestShownGrid) return {fmt::format("(a grid of {} cells a side is not drawn)", n)};
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'));
  for (const Vehicle3DData& v : l.vehicles) {
    // Ids count from 1 and the letters repeat after 26: id 1 gives A, id 26 gives Z and id 27
    // gives A again.
    const char mark = v.isTarget ? 'T' : static_cast<char>('A' + (v.id - 1) % 26);
    for (int i = 0; i < v.length; ++i) {
      // A vehicle extends from its grid cell to the right or downwards: a horizontal one of length
      // 3 at row 2, column 1 covers columns 1 to 3.
      const int r = v.isHorizontal ? v.gridRow : v.gridRow + i;
      const int c = v.isHorizontal ? v.gridCol + i : v.gridCol;
      // Cells outside the grid are skipped, and where two vehicles share a cell the later one in
      // the list shows.
      if (r >= 0 && r < n && c >= 0 && c < n) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = mark;
    }
  }
  // An exit row outside the grid leaves every row without the marker.
  for (int r = 0; r < n; ++r) rows[static_cast<size_t>(r)] += r == l.exitRow ? " >" : "";
  return rows;
}

std::vector<std::string> TrafficJamDemo::FinalLines() const {
  const TrafficJamLevelSO* l = level.get();
  if (!l) return {"traffic jam: no level was generated"};
  std::vector<std::string> lines{
      fmt::format("traffic jam level {} difficulty {}: {} vehicles ({} spawned), {} perpendicular and {} inline "
                  "blockers, {} others, about {} moves",
                  l->levelNumber, l->depth, l->width, spawned, l->perpendicularBlockers, l->inlineBlockers,
                  l->otherVehicles, l->minMoves)};
  for (std::string& row : GridLines(*l)) lines.push_back(std::move(row));
  return lines;
}

void TrafficJamDemo::Bind(engine::TypeBuilder<TrafficJamDemo>& t) {
  t.Field("levelNumber", &Self::levelNumber);
  t.Field("carPrefab", &Self::carPrefab);
  t.Field("truckPrefab", &Self::truckPrefab);
}

SKATE_REGISTER_TYPE(TrafficJamDemo)

}  // namespace skate
