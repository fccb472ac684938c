/*
 * Assigns lightmap indices to renderers from the scene-wide list in engine::LightmapSettings and
 * adds textures to that list. LoadLightmap and ApplyDefaultLightmaps both end in SetLightmap, the
 * one place that checks an index, writes it and raises OnLightmapChanged. Only
 * ApplyDefaultLightmaps reads the tracked list; the other two also accept a renderer that was
 * never registered.
 */
#include "game/foundation/optimization/lightmap_manager.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/lightmap_settings.h"
#include "game/foundation/optimization/tracked_list.h"

namespace skate {

void LightmapManager::OnCreate() { ClaimInstance(*this); }

void LightmapManager::OnDestroy() { ReleaseInstance(*this); }

void LightmapManager::Register(engine::Renderer* renderer) { TrackOnce(trackedRenderers, renderer); }

void LightmapManager::Unregister(engine::Renderer* renderer) { Untrack(trackedRenderers, renderer); }

void LightmapManager::SetLightmap(engine::Renderer* renderer, int index) {
  if (!renderer) return;
  const int count = static_cast<int>(engine::LightmapSettings::lightmaps().size());
  // With 3 lightmaps, index 2 passes while 3 and -1 are refused, which leaves the renderer's index
  // as it was and raises no event.
  if (index < 0 || index >= count) {
    engine::Log::Warning(fmt::format("Lightmap index {0} không hợp lệ!", index), this);
    return;
  }
  renderer->lightmapIndex = index;
  OnLightmapChanged.Raise(renderer, index);
}

void LightmapManager::LoadLightmap(engine::Renderer* renderer, engine::Texture* lightmapTexture) {
  if (!renderer || !lightmapTexture) return;
  std::vector<engine::LightmapData> maps = engine::LightmapSettings::lightmaps();
  engine::LightmapData added;
  added.lightmapColor = lightmapTexture;
  maps.push_back(std::move(added));
  const int index = static_cast<int>(maps.size()) - 1;
  // The longer list must be stored before SetLightmap, which reads the count again: with 2 maps
  // before, the new index 2 passes only once 3 are stored. Appending keeps the indices of other
  // renderers valid.
  engine::LightmapSettings::setLightmaps(std::move(maps));
  SetLightmap(renderer, index);
}

void LightmapManager::ApplyDefaultLightmaps() {
  // The loop runs over a copy because a listener of OnLightmapChanged may register or unregister
  // renderers.
  const std::vector<engine::Ref<engine::Renderer>> tracked = trackedRenderers;
  for (const engine::Ref<engine::Renderer>& r : tracked)
    if (engine::Renderer* renderer = r.get()) SetLightmap(renderer, renderer->lightmapIndex);
}

void LightmapManager::Bind(engine::TypeBuilder<LightmapManager>& t) {
  t.Field("trackedRenderers", &LightmapManager::trackedRenderers);
  t.Event("OnLightmapChanged", &LightmapManager::OnLightmapChanged);
  t.Method("Register", &LightmapManager::Register, {"renderer"});
  t.Method("Unregister", &LightmapManager::Unregister, {"renderer"});
  t.Method("SetLightmap", &LightmapManager::SetLightmap, {"renderer", "index"});
  t.Method("LoadLightmap", &LightmapManager::LoadLightmap, {"renderer", "lightmapTexture"});
  t.Method("ApplyDefaultLightmaps", &LightmapManager::ApplyDefaultLightmaps);
}

SKATE_REGISTER_TYPE(LightmapManager)

}  // namespace skate
