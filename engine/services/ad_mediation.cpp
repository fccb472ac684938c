/*
 * Defines the reflected ad enums and maps each format to the SDK's own text for it.
 */
#include "engine/services/ad_mediation.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(AdFormat, Interstitial, Rewarded, Banner, AppOpen)
SKATE_DEFINE_ENUM(AdEvent, Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, Clicked, RewardReceived, RevenuePaid)
SKATE_DEFINE_ENUM(BannerPosition, TopCenter, BottomCenter)

const char* AdFormatText(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::AppOpen: return "APP_OPEN";
  }
  // Reached only for a value outside the four enumerators, such as one cast from an integer.
  return "";
}

}  // namespace engine
