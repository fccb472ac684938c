/*
 * Registers the sub-mission record with the reflection system, binding its nine stored fields by
 * name.
 */
#include "game/presentation/missions/sub_mission_runtime.h"

#include "engine/reflect/type_builder.h"

namespace skate {

// The calls follow the declaration order of the members, so a new field belongs at the same place
// in both lists.
void SubMissionRuntime::Bind(engine::TypeBuilder<SubMissionRuntime>& t) {
  t.Field("missionId", &SubMissionRuntime::missionId);
  t.Field("description", &SubMissionRuntime::description);
  t.Field("targetCount", &SubMissionRuntime::targetCount);
  t.Field("rewardType", &SubMissionRuntime::rewardType);
  t.Field("rewardCoin", &SubMissionRuntime::rewardCoin);
  t.Field("rewardBooster", &SubMissionRuntime::rewardBooster);
  t.Field("currentCount", &SubMissionRuntime::currentCount);
  t.Field("isCompleted", &SubMissionRuntime::isCompleted);
  t.Field("isClaimed", &SubMissionRuntime::isClaimed);
}

SKATE_REGISTER_TYPE(SubMissionRuntime)

}  // namespace skate
