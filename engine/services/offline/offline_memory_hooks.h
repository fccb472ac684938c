#pragma once
// Memory clean-up of a headless run: there is no download cache, no graphics device and no garbage
// collector, so there is nothing to free; the cache counts as cleared.

#include "engine/services/memory_hooks.h"

namespace engine {

class OfflineMemoryHooks : public MemoryHooks {
 public:
  bool ClearDownloadCache() override { return true; }
  void UnloadUnusedAssets() override {}
  void CollectGarbage() override {}
  void ClearRenderTarget(bool, bool, const Color&) override {}
  void FlushGraphics() override {}
};

}  // namespace engine
