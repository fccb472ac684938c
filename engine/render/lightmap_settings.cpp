/*
 * Keeps the lightmap list and mode as state of the current world, so each world has its own, and
 * registers the related types.
 */
#include "engine/render/lightmap_settings.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

struct LightmapState : WorldExtension {
  std::vector<LightmapData> maps;
  LightmapsMode mode = LightmapsMode::NonDirectional;
};

// Looked up on every access, so a change of current world takes effect at once.
LightmapState& State() { return World::Current().extension<LightmapState>(); }

}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return State().maps; }
// Replaces the whole list; references to elements obtained earlier from lightmaps() become
// invalid.
void LightmapSettings::setLightmaps(std::vector<LightmapData> maps) { State().maps = std::move(maps); }
LightmapsMode LightmapSettings::lightmapsMode() { return State().mode; }
void LightmapSettings::setLightmapsMode(LightmapsMode mode) { State().mode = mode; }

void LightmapData::Bind(TypeBuilder<LightmapData>& t) {
  t.Field("lightmapColor", &LightmapData::lightmapColor);
  t.Field("lightmapDir", &LightmapData::lightmapDir);
  t.Field("shadowMask", &LightmapData::shadowMask);
}

SKATE_DEFINE_ENUM(LightmapsMode, NonDirectional, CombinedDirectional)
SKATE_REGISTER_TYPE(LightmapData)

}  // namespace engine
