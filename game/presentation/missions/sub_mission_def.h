#pragma once
// One authored sub-mission: the id gameplay reports progress under, the row's text, the count to
// reach and what claiming it pays.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/missions/mission_reward.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct SubMissionDef : engine::Record {
  SKATE_TYPE(SubMissionDef, engine::Record)

  std::string missionId;    // "earn_coins", "upgrade_board", "hit_player", "clear_level"
  std::string description;  // shown on the sub-mission's row
  int targetCount = 1;      // coins earned, upgrades made, hits given or levels cleared
  MissionReward reward;

  static void Bind(engine::TypeBuilder<SubMissionDef>& t);
};

}  // namespace skate
