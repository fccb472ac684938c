/*
 * Defines the enum SecondAnalyticsAdType for reflection, with its values in declared order.
 */
#include "engine/services/second_analytics.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(SecondAnalyticsAdType, Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other)

}  // namespace engine
