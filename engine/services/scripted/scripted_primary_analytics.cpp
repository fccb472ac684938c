/*
 * Plays the analytics service by journaling its calls; the dependency check is the only one that
 * calls back. That answer goes through the context's schedule, so the completion runs later and
 * not inside the call. Parameters are flattened to one JSON text before they reach the journal.
 */
#include "engine/services/scripted/scripted_primary_analytics.h"

#include "engine/reflect/json_codec.h"
#include "engine/reflect/json_record.h"
#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedPrimaryAnalytics::ScriptedPrimaryAnalytics(ScriptedContext& context, AnalyticsScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Analytics, {"CheckAndFixDependencies", "SetAnalyticsCollectionEnabled",
                                               "SetUserProperty", "SetLogLevel", "LogEvent"});
}

void ScriptedPrimaryAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
  ctx_.Enter(ServiceKind::Analytics, "CheckAndFixDependencies");
  // The status is copied now, so the journaled answer and the completion get the same value. A
  // negative dependencyAfter means the completion is never called.
  const DependencyStatus status = script_.dependencyStatus;
  ctx_.Answer(ServiceKind::Analytics, "DependenciesChecked", {{"status", JournalText(status)}},
              ctx_.Timing(script_.dependencyAfter, script_.dependencyAfterFrames),
              [completion = std::move(completion), status] {
                if (completion) completion(status);
              });
}

void ScriptedPrimaryAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  ctx_.Enter(ServiceKind::Analytics, "SetAnalyticsCollectionEnabled", {{"enabled", JournalText(enabled)}});
}

void ScriptedPrimaryAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  ctx_.Enter(ServiceKind::Analytics, "SetUserProperty", {{"name", name}, {"value", value}});
}

void ScriptedPrimaryAnalytics::SetLogLevel(ServiceLogLevel level) {
  ctx_.Enter(ServiceKind::Analytics, "SetLogLevel", {{"level", JournalText(level)}});
}

void ScriptedPrimaryAnalytics::LogEvent(const std::string& name) {
  // No "parameters" argument is written here, whereas the other overload with an empty list
  // journals an empty JSON object.
  ctx_.Enter(ServiceKind::Analytics, "LogEvent", {{"name", name}});
}

void ScriptedPrimaryAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  ctx_.Enter(ServiceKind::Analytics, "LogEvent", {{"name", name}, {"parameters", ParametersText(parameters)}});
}

// Visiting the variant stores each value under its own type, so a number 3 stays 3 and a text "3"
// keeps its quotes. A repeated name keeps only its last value: a=1 then a=2 leaves a as 2.
std::string ScriptedPrimaryAnalytics::ParametersText(const std::vector<AnalyticsParameter>& parameters) {
  Json j = Json::object();
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
  return DumpJson(j, JsonStyle::Compact);
}

}  // namespace engine
