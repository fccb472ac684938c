#pragma once
// The graphics quality level of the running world: an index into the named levels the game was built
// with. Headless, a level changes no drawing; the index and whether the last change asked for the
// expensive changes too (anti-aliasing and the like) are kept for whoever reads them.

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
 public:
  // The names of the levels, lowest first.
  static const std::vector<std::string>& names();
  static int levelCount();
  static int GetQualityLevel();
  // Out-of-range indexes are clamped to the defined levels.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static bool lastChangeAppliedExpensive();
};

}  // namespace engine
