#pragma once
// A registry of sprite atlases by name, for sprites looked up by atlas and sprite name. The first
// atlas registered under a name keeps it. One instance, kept across scene loads.

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/render/sprite_atlas.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class SpriteAtlasManager : public engine::Behaviour, public PersistentSingleton<SpriteAtlasManager> {
  SKATE_TYPE(SpriteAtlasManager, engine::Behaviour)

 public:
  engine::Callback<std::string> OnAtlasLoaded;
  engine::Callback<std::string> OnAtlasUnloaded;

  // Ignores a missing atlas and a name already registered.
  void Register(engine::SpriteAtlas* atlas);
  // Forgets the atlas's name; ignores a missing atlas and a name not registered.
  void Unregister(engine::SpriteAtlas* atlas);
  // The sprite of that name in the atlas of that name; none (with a warning) when either is unknown.
  engine::Sprite* GetSprite(const std::string& atlasName, const std::string& spriteName) const;
  // The registered atlases still alive, by name (a new list).
  std::vector<engine::SpriteAtlas*> GetAllAtlas() const;

  static void Bind(engine::TypeBuilder<SpriteAtlasManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::map<std::string, engine::Ref<engine::SpriteAtlas>> atlasDictionary;
};

}  // namespace skate
