/*
 * Turns each analytics call into a journal entry and schedules no answers. Calls are accepted in
 * any order, with no check that Activate came first. The one thing kept outside the journal is the
 * list of API keys.
 */
#include "engine/services/scripted/scripted_second_analytics.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {
namespace {
// Keeps three states apart in the journal: a setting left out reads "unset", which differs from an
// explicit false.
std::string OptionalText(const std::optional<bool>& v) { return v ? JournalText(*v) : "unset"; }
}  // namespace

ScriptedSecondAnalytics::ScriptedSecondAnalytics(ScriptedContext& context) : ctx_(context) {
  ctx_.DeclareMethods(ServiceKind::SecondAnalytics,
                      {"Activate", "ReportEvent", "ReportAdRevenue", "ReportRevenue", "SendEventsBuffer"});
}

void ScriptedSecondAnalytics::Activate(const SecondAnalyticsConfig& config) {
  ctx_.Enter(ServiceKind::SecondAnalytics, "Activate",
             {JournalArg::Secret("apiKey"),
              {"handleFirstActivationAsUpdate", OptionalText(config.handleFirstActivationAsUpdate)},
              {"logs", OptionalText(config.logs)}});
  // One entry per activation, in call order and with repeats kept, so a test can see a second
  // activation as well as its key.
  apiKeys_.push_back(config.apiKey);
}

void ScriptedSecondAnalytics::ReportEvent(const std::string& name, const std::string& json) {
  // The json text is journaled as given, neither parsed nor checked.
  ctx_.Enter(ServiceKind::SecondAnalytics, "ReportEvent", {{"name", name}, {"json", json}});
}

void ScriptedSecondAnalytics::ReportAdRevenue(const SecondAnalyticsAdRevenue& r) {
  ctx_.Enter(ServiceKind::SecondAnalytics, "ReportAdRevenue",
             {{"amount", JournalText(r.amount)},
              {"currency", r.currency},
              {"adNetwork", r.adNetwork},
              {"adType", JournalText(r.adType)},
              {"adUnitId", r.adUnitId}});
}

void ScriptedSecondAnalytics::ReportRevenue(const SecondAnalyticsRevenue& r) {
  ctx_.Enter(ServiceKind::SecondAnalytics, "ReportRevenue",
             {{"priceMicros", JournalText(r.priceMicros)},
              {"currency", r.currency},
              {"productId", r.productId},
              {"quantity", JournalText(r.quantity)}});
}

// No events are buffered here, so there is nothing to flush and the call is only journaled.
void ScriptedSecondAnalytics::SendEventsBuffer() { ctx_.Enter(ServiceKind::SecondAnalytics, "SendEventsBuffer"); }

}  // namespace engine
