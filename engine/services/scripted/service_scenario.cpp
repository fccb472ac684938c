/*
 * Ties the fields of a service scenario and its sections to the names reflection uses for them.
 * Each Bind gives the TypeBuilder pairs of a name and a member pointer, with no defaults or checks
 * of its own. ServiceScenario::Bind sits at the top and names the sections, whose own Binds name
 * what is inside; ads, remoteConfig and store are of types from other headers.
 */
#include "engine/services/scripted/service_scenario.h"

#include "engine/reflect/type_builder.h"

namespace engine {

void BuildScript::Bind(TypeBuilder<BuildScript>& t) {
  t.Field("developmentBuild", &BuildScript::developmentBuild);
  t.Field("editor", &BuildScript::editor);
}

void OfflineWindow::Bind(TypeBuilder<OfflineWindow>& t) {
  t.Field("from", &OfflineWindow::from);
  t.Field("until", &OfflineWindow::until);
}

void NetworkScript::Bind(TypeBuilder<NetworkScript>& t) {
  t.Field("reachability", &NetworkScript::reachability);
  // A list of records: each OfflineWindow in it is described by its own Bind above.
  t.Field("offline", &NetworkScript::offline);
}

void AnalyticsScript::Bind(TypeBuilder<AnalyticsScript>& t) {
  t.Field("dependencyStatus", &AnalyticsScript::dependencyStatus);
  t.Field("dependencyAfter", &AnalyticsScript::dependencyAfter);
  t.Field("dependencyAfterFrames", &AnalyticsScript::dependencyAfterFrames);
}

void PushMessageScript::Bind(TypeBuilder<PushMessageScript>& t) {
  t.Field("at", &PushMessageScript::at);
  t.Field("from", &PushMessageScript::from);
  t.Field("messageId", &PushMessageScript::messageId);
}

void PushScript::Bind(TypeBuilder<PushScript>& t) {
  // Marks the token as Secret for code that looks at attributes, as ServiceSettings::SecretValues
  // does for its own type.
  t.Field("token", &PushScript::token).Attr("Secret");
  t.Field("tokenAfter", &PushScript::tokenAfter);
  t.Field("messages", &PushScript::messages);
}

void VibrationScript::Bind(TypeBuilder<VibrationScript>& t) {
  t.Field("osVersion", &VibrationScript::osVersion);
  t.Field("hasVibrator", &VibrationScript::hasVibrator);
}

void ServiceScenario::Bind(TypeBuilder<ServiceScenario>& t) {
  t.Field("clock", &ServiceScenario::clock);
  t.Field("build", &ServiceScenario::build);
  t.Field("network", &ServiceScenario::network);
  t.Field("ads", &ServiceScenario::ads);
  t.Field("analytics", &ServiceScenario::analytics);
  t.Field("remoteConfig", &ServiceScenario::remoteConfig);
  t.Field("push", &ServiceScenario::push);
  t.Field("store", &ServiceScenario::store);
  t.Field("vibration", &ServiceScenario::vibration);
}

// Only the types bound in this file are registered here; StoreScript, for one, is registered
// beside its own Bind.
SKATE_REGISTER_TYPE(BuildScript)
SKATE_REGISTER_TYPE(OfflineWindow)
SKATE_REGISTER_TYPE(NetworkScript)
SKATE_REGISTER_TYPE(AnalyticsScript)
SKATE_REGISTER_TYPE(PushMessageScript)
SKATE_REGISTER_TYPE(PushScript)
SKATE_REGISTER_TYPE(VibrationScript)
SKATE_REGISTER_TYPE(ServiceScenario)

}  // namespace engine
