/*
 * Records each clean-up step through Enter and frees nothing itself. Calls are journaled as they
 * arrive, which is what lets a test check their order. An armed failure leaves the call as an
 * exception, after its entry has been written.
 */
#include "engine/services/scripted/scripted_memory_hooks.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedMemoryHooks::ScriptedMemoryHooks(ScriptedContext& context) : ctx_(context) {
  ctx_.DeclareMethods(ServiceKind::Memory,
                      {"ClearDownloadCache", "UnloadUnusedAssets", "CollectGarbage", "ClearRenderTarget", "FlushGraphics"});
}

bool ScriptedMemoryHooks::ClearDownloadCache() {
  ctx_.Enter(ServiceKind::Memory, "ClearDownloadCache");
  // Reports success on each call that gets this far; a failing clean-up can only be played by
  // arming a throw.
  return true;
}

void ScriptedMemoryHooks::UnloadUnusedAssets() { ctx_.Enter(ServiceKind::Memory, "UnloadUnusedAssets"); }

void ScriptedMemoryHooks::CollectGarbage() { ctx_.Enter(ServiceKind::Memory, "CollectGarbage"); }

void ScriptedMemoryHooks::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
  ctx_.Enter(ServiceKind::Memory, "ClearRenderTarget",
             {{"clearDepth", JournalText(clearDepth)},
              {"clearColor", JournalText(clearColor)},
              {"background", background.ToString()}});
}

void ScriptedMemoryHooks::FlushGraphics() { ctx_.Enter(ServiceKind::Memory, "FlushGraphics"); }

}  // namespace engine
