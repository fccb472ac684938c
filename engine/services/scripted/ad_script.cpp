/*
 * Describes the ad script records to the reflection system, which ties each field to a name and
 * registers the types. AdsScript is the root: it holds the load scripts and the show scripts, and
 * a show script holds its steps.
 */
#include "engine/services/scripted/ad_script.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// The same enumerators as in the header, in the same order.
SKATE_DEFINE_ENUM(AdShowEvent, Displayed, DisplayFailed, Clicked, RewardReceived, RevenuePaid, Hidden, AppPaused,
                  AppResumed)

void AdLoadScript::Bind(TypeBuilder<AdLoadScript>& t) {
  // A field left out of Bind stays unknown to reflection, so a new member of the record needs its
  // line here.
  t.Field("format", &AdLoadScript::format);
  t.Field("loads", &AdLoadScript::loads);
  t.Field("errorCode", &AdLoadScript::errorCode);
  t.Field("after", &AdLoadScript::after);
  t.Field("afterFrames", &AdLoadScript::afterFrames);
  t.Field("networkName", &AdLoadScript::networkName);
  t.Field("creativeId", &AdLoadScript::creativeId);
  t.Field("revenue", &AdLoadScript::revenue);
  t.Field("refreshAfter", &AdLoadScript::refreshAfter);
}

void AdShowStep::Bind(TypeBuilder<AdShowStep>& t) {
  t.Field("event", &AdShowStep::event);
  t.Field("after", &AdShowStep::after);
  t.Field("afterFrames", &AdShowStep::afterFrames);
}

void AdShowScript::Bind(TypeBuilder<AdShowScript>& t) {
  t.Field("format", &AdShowScript::format);
  t.Field("steps", &AdShowScript::steps);
  t.Field("revenue", &AdShowScript::revenue);
  t.Field("errorCode", &AdShowScript::errorCode);
  t.Field("rewardLabel", &AdShowScript::rewardLabel);
  t.Field("rewardAmount", &AdShowScript::rewardAmount);
}

void AdsScript::Bind(TypeBuilder<AdsScript>& t) {
  t.Field("sdkReadyAfter", &AdsScript::sdkReadyAfter);
  t.Field("sdkReadyAfterFrames", &AdsScript::sdkReadyAfterFrames);
  t.Field("countryCode", &AdsScript::countryCode);
  t.Field("loads", &AdsScript::loads);
  t.Field("shows", &AdsScript::shows);
}

// Registers all four records, the nested ones as well as the root.
SKATE_REGISTER_TYPE(AdLoadScript)
SKATE_REGISTER_TYPE(AdShowStep)
SKATE_REGISTER_TYPE(AdShowScript)
SKATE_REGISTER_TYPE(AdsScript)

}  // namespace engine
