/*
 * Registers the authored sub-mission's fields by name, with its reward as a nested record that has
 * its own registered fields.
 */
#include "game/presentation/missions/sub_mission_def.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void SubMissionDef::Bind(engine::TypeBuilder<SubMissionDef>& t) {
  t.Field("missionId", &SubMissionDef::missionId);
  t.Field("description", &SubMissionDef::description);
  t.Field("targetCount", &SubMissionDef::targetCount);
  t.Field("reward", &SubMissionDef::reward);
}

SKATE_REGISTER_TYPE(SubMissionDef)

}  // namespace skate
