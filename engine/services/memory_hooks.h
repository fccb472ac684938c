#pragma once
// Memory clean-up of the platform. The plug-in manager's ClearCacheMemory runs it right before every
// rewarded ad load, in this order: ClearDownloadCache, UnloadUnusedAssets, CollectGarbage,
// ClearRenderTarget(depth, colour, opaque green), FlushGraphics.

#include "engine/core/color.h"

namespace engine {

class MemoryHooks {
 public:
  virtual ~MemoryHooks() = default;

  // False when the cache could not be cleared (it is in use).
  virtual bool ClearDownloadCache() = 0;
  virtual void UnloadUnusedAssets() = 0;
  virtual void CollectGarbage() = 0;
  virtual void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) = 0;
  virtual void FlushGraphics() = 0;
};

}  // namespace engine
