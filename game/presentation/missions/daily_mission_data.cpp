/*
 * Describes the mission-set asset to the reflection system: its `missionSets` field, its
 * create-menu entry and the default name of a new file.
 */
#include "game/presentation/missions/daily_mission_data.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void DailyMissionData::Bind(engine::TypeBuilder<DailyMissionData>& t) {
  t.Attr("CreateAssetMenu", engine::Value("Game/Daily Mission Data"))
      .Attr("CreateAssetFileName", engine::Value("DailyMissionData"));
  t.Field("missionSets", &DailyMissionData::missionSets);
}

SKATE_REGISTER_TYPE(DailyMissionData)

}  // namespace skate
