#include "engine/services/scripted/scripted_reachability.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {
namespace {
// Float frame times add up to a hair under round seconds: a window's edges hold within this much.
constexpr double kTolerance = 1e-6;
}  // namespace

ScriptedReachability::ScriptedReachability(ScriptedContext& context, NetworkScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Reachability, {"Current"});
}

NetworkReachability ScriptedReachability::Current() {
  ctx_.Enter(ServiceKind::Reachability, "Current");
  const double now = ctx_.SinceStart();
  for (const OfflineWindow& w : script_.offline)
    if (now + kTolerance >= w.from && now + kTolerance < w.until) return NetworkReachability::NotReachable;
  return script_.reachability;
}

}  // namespace engine
