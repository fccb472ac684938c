/*
 * Journals the attribution calls and sends nothing back: no answer is scheduled here. The
 * constructor declares the method names, which has to come before any call is entered or any
 * failure armed. The key is the one value kept; the other arguments go into the journal as text.
 */
#include "engine/services/scripted/scripted_install_attribution.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedInstallAttribution::ScriptedInstallAttribution(ScriptedContext& context) : ctx_(context) {
  ctx_.DeclareMethods(ServiceKind::Attribution, {"Initialize", "SetDebugMode", "Start", "SendEvent", "LogAdRevenue"});
}

void ScriptedInstallAttribution::Initialize(std::string_view devKey) {
  // Only the argument's name is passed on, so the key's text stays out of the journal. Entering
  // first also means an armed failure leaves devKey_ as it was.
  ctx_.Enter(ServiceKind::Attribution, "Initialize", {JournalArg::Secret("devKey")});
  devKey_ = std::string(devKey);
}

void ScriptedInstallAttribution::SetDebugMode(bool on) {
  ctx_.Enter(ServiceKind::Attribution, "SetDebugMode", {{"on", JournalText(on)}});
}

void ScriptedInstallAttribution::Start() { ctx_.Enter(ServiceKind::Attribution, "Start"); }

void ScriptedInstallAttribution::SendEvent(const std::string& name, const StringMap& values) {
  ctx_.Enter(ServiceKind::Attribution, "SendEvent", {{"name", name}, {"values", JournalText(values)}});
}

void ScriptedInstallAttribution::LogAdRevenue(const AttributionAdRevenue& revenue, const StringMap& additional) {
  ctx_.Enter(ServiceKind::Attribution, "LogAdRevenue",
             {{"monetizationNetwork", revenue.monetizationNetwork},
              {"mediationNetwork", JournalText(revenue.mediationNetwork)},
              {"currency", revenue.currency},
              {"revenue", JournalText(revenue.revenue)},
              {"additionalParameters", JournalText(additional)}});
}

}  // namespace engine
