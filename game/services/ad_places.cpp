/*
 * Defines the reflection data for both placement enums, listing their enumerators in the header's
 * order.
 */
#include "game/services/ad_places.h"

#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_DEFINE_ENUM(InterstitialPlace, None, finish_level)
SKATE_DEFINE_ENUM(RewardPlace, None, LastPercent, UnlockDialogCharactor, XXX, BonusCoin, UnlockCharactorOnShop,
                  Add2Booster, GetMissionAgain)

}  // namespace skate
