#pragma once
// Memory clean-up that journals each step, so that tests see it run and in which order.

#include "engine/services/memory_hooks.h"

namespace engine {

class ScriptedContext;

class ScriptedMemoryHooks : public MemoryHooks {
 public:
  explicit ScriptedMemoryHooks(ScriptedContext& context);

  bool ClearDownloadCache() override;
  void UnloadUnusedAssets() override;
  void CollectGarbage() override;
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) override;
  void FlushGraphics() override;

 private:
  ScriptedContext& ctx_;
};

}  // namespace engine
