#pragma once
// One authored set of daily sub-missions, done in list order, and the reward for claiming them all.

#include <string>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/missions/mission_reward.h"
#include "game/presentation/missions/sub_mission_def.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct MissionSetDef : engine::Record {
  SKATE_TYPE(MissionSetDef, engine::Record)

  std::string setName = "Set 1";            // for authoring and the log only
  std::vector<SubMissionDef> subMissions;   // three per set as authored
  MissionReward mainReward;                 // once every sub-mission is claimed

  static void Bind(engine::TypeBuilder<MissionSetDef>& t);
};

}  // namespace skate
