/*
 * Decides whether a whole set is claimed and registers the live state's fields by name.
 */
#include "game/presentation/missions/mission_set_runtime.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace skate {

bool MissionSetRuntime::AllSubsClaimed() const {
  // Only isClaimed counts: a sub-mission that is completed but not yet claimed still makes this
  // false, which keeps the banner's main claim button hidden.
  return std::all_of(subs.begin(), subs.end(), [](const SubMissionRuntime& s) { return s.isClaimed; });
}

void MissionSetRuntime::Bind(engine::TypeBuilder<MissionSetRuntime>& t) {
  t.Field("setIndex", &MissionSetRuntime::setIndex);
  t.Field("subs", &MissionSetRuntime::subs);
  t.Field("mainRewardType", &MissionSetRuntime::mainRewardType);
  t.Field("mainRewardCoin", &MissionSetRuntime::mainRewardCoin);
  t.Field("mainRewardBooster", &MissionSetRuntime::mainRewardBooster);
  t.Field("mainClaimed", &MissionSetRuntime::mainClaimed);
  t.Field("waitingForAds", &MissionSetRuntime::waitingForAds);
}

SKATE_REGISTER_TYPE(MissionSetRuntime)

}  // namespace skate
