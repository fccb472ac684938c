/*
 * Registers the authored set's fields by name, with the sub-missions and main reward as nested
 * records.
 */
#include "game/presentation/missions/mission_set_def.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void MissionSetDef::Bind(engine::TypeBuilder<MissionSetDef>& t) {
  t.Field("setName", &MissionSetDef::setName);
  t.Field("subMissions", &MissionSetDef::subMissions);
  t.Field("mainReward", &MissionSetDef::mainReward);
}

SKATE_REGISTER_TYPE(MissionSetDef)

}  // namespace skate
