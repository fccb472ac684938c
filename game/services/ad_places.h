#pragma once
// The ad manager's placements: which interstitial entry and which rewarded placement a request is
// for.

#include "engine/reflect/type_macros.h"

namespace skate {

enum class InterstitialPlace { None = 0, finish_level = 1 };
SKATE_DECLARE_ENUM(InterstitialPlace)

enum class RewardPlace {
  None = 0,
  LastPercent = 1,            // the last percent of a locked character's unlock progress
  UnlockDialogCharactor = 2,  // a character unlock from the unlock dialog
  XXX = 3,
  BonusCoin = 4,
  UnlockCharactorOnShop = 5,  // a character unlock from the shop (carries the character's id)
  Add2Booster = 6,
  GetMissionAgain = 7,        // another try at a daily mission
};
SKATE_DECLARE_ENUM(RewardPlace)

}  // namespace skate
