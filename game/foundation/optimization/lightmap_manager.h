#pragma once
// Points registered renderers at the scene's lightmaps and appends lightmaps made at run time. One
// instance, kept across scene loads.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class LightmapManager : public engine::Behaviour, public PersistentSingleton<LightmapManager> {
  SKATE_TYPE(LightmapManager, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Renderer>> trackedRenderers;
  engine::Callback<engine::Renderer*, int> OnLightmapChanged;

  void Register(engine::Renderer* renderer);
  void Unregister(engine::Renderer* renderer);
  // Sets the renderer's lightmap index when it names one of the scene's lightmaps (else a warning).
  void SetLightmap(engine::Renderer* renderer, int index);
  // Appends a lightmap with the texture as its colour map and points the renderer at it.
  void LoadLightmap(engine::Renderer* renderer, engine::Texture* lightmapTexture);
  // Sets every tracked renderer's own index again, in order.
  void ApplyDefaultLightmaps();

  static void Bind(engine::TypeBuilder<LightmapManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skate
