/*
 * Loads the garage layer and finds objects in it by path and list rows by index; Layer() has to
 * run before the lookups.
 */
#include "tests/game/presentation/garage/garage_test.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/ui/recycling_scroll_list.h"

namespace skate::testing {

engine::SceneObject& GarageTest::Layer() {
  auto* source = world().assets().Load<engine::Template>("ui/Garage.json");
  EXPECT_NE(source, nullptr);
  layer = &world().Instantiate(*source);
  // Counts what the log holds so far, so a warning from an earlier step fails here too.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts());
  return *layer;
}

engine::SceneObject& GarageTest::At(const std::string& path) const {
  engine::SceneObject* o = layer ? layer->Find(path) : nullptr;
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

std::vector<engine::SceneObject*> GarageTest::Rows(const std::string& listPath) const {
  auto cells = Get<engine::RecyclingScrollList>(listPath).visibleCells();
  // Views come paired with their row index, and their own order is not relied on.
  std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<engine::SceneObject*> rows;
  // A negative index marks a view without a row: indices 2, -1, 0 give rows 0 and 2.
  for (const auto& [cell, index] : cells)
    if (index >= 0) rows.push_back(cell);
  return rows;
}

}  // namespace skate::testing
