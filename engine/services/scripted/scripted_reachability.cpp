#include "engine/services/scripted/scripted_reachability.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedReachability::ScriptedReachability(ScriptedContext& context, NetworkScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Reachability, {"Current"});
}

NetworkReachability ScriptedReachability::Current() {
  ctx_.Enter(ServiceKind::Reachability, "Current");
  const double now = ctx_.SinceStart();
  for (const OfflineWindow& w : script_.offline)
    if (now + 1e-9 >= w.from && now < w.until) return NetworkReachability::NotReachable;
  return script_.reachability;
}

}  // namespace engine
