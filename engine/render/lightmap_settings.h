#pragma once
// The lightmaps of the loaded scenes, which renderers index by their lightmapIndex. Each world has
// its own set.

#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/texture.h"

namespace engine {

struct LightmapData : Record {
  SKATE_TYPE(LightmapData, Record)
  Ref<Texture> lightmapColor;
  Ref<Texture> lightmapDir;
  Ref<Texture> shadowMask;

  static void Bind(TypeBuilder<LightmapData>& t);
};

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };
SKATE_DECLARE_ENUM(LightmapsMode)

class LightmapSettings {
 public:
  static const std::vector<LightmapData>& lightmaps();
  static void setLightmaps(std::vector<LightmapData> maps);
  static LightmapsMode lightmapsMode();
  static void setLightmapsMode(LightmapsMode mode);
};

}  // namespace engine
