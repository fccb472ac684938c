#pragma once
// The authored daily missions: the sets in play order. The sets take turns 0, 1, ..., N-1 and then 0
// again, each after the rewarded advertisement of the one before or on a new day; a single set
// repeats itself.

#include <vector>

#include "engine/core/assets.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/missions/mission_set_def.h"

namespace skate {

class DailyMissionData : public engine::DataAsset {
  SKATE_TYPE(DailyMissionData, engine::DataAsset)

 public:
  std::vector<MissionSetDef> missionSets;

  static void Bind(engine::TypeBuilder<DailyMissionData>& t);
};

}  // namespace skate
