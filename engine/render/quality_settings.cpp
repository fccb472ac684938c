/*
 * Keeps the quality level in an extension of the current world; with no world, reads answer the
 * highest level and false, and a change is dropped.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

struct QualityState : WorldExtension {
  int level = 5;  // the highest: desktop and test runs start at full quality
  bool expensive = false;
};

// The starting level 5 above is the last index of this list, so the two must change together.
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

QualityState* State() {
  World* w = World::CurrentOrNull();
  return w ? &w->extension<QualityState>() : nullptr;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return kNames; }
int QualitySettings::levelCount() { return static_cast<int>(kNames.size()); }

int QualitySettings::GetQualityLevel() {
  QualityState* s = State();
  return s ? s->level : levelCount() - 1;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  if (QualityState* s = State()) {
    // With six names, 9 is stored as 5 and -1 as 0.
    s->level = std::clamp(index, 0, levelCount() - 1);
    s->expensive = applyExpensiveChanges;
  }
}

bool QualitySettings::lastChangeAppliedExpensive() {
  QualityState* s = State();
  return s && s->expensive;
}

}  // namespace engine
