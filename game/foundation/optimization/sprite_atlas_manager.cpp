/*
 * Maps atlas names to atlas references and finds sprites through that map. Register and Unregister
 * change it and raise their event, with the name, only when an entry was really stored or erased.
 * GetSprite and GetAllAtlas only read it and pass over references to destroyed atlases.
 */
#include "game/foundation/optimization/sprite_atlas_manager.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void SpriteAtlasManager::OnCreate() { ClaimInstance(*this); }

void SpriteAtlasManager::OnDestroy() { ReleaseInstance(*this); }

void SpriteAtlasManager::Register(engine::SpriteAtlas* atlas) {
  if (!atlas) return;
  const std::string name = atlas->name();
  auto it = atlasDictionary.find(name);
  // A destroyed atlas no longer holds its name.
  if (it != atlasDictionary.end() && it->second) return;
  // Either adds the name or overwrites a dead reference; in both cases the loaded event follows,
  // so a name can be reported loaded twice without an unload between.
  atlasDictionary[name] = atlas;
  OnAtlasLoaded.Raise(name);
}

void SpriteAtlasManager::Unregister(engine::SpriteAtlas* atlas) {
  if (!atlas) return;
  const std::string name = atlas->name();
  // An unknown name erases 0 entries, and then no event is raised.
  if (atlasDictionary.erase(name) == 0) return;
  OnAtlasUnloaded.Raise(name);
}

engine::Sprite* SpriteAtlasManager::GetSprite(const std::string& atlasName, const std::string& spriteName) const {
  auto it = atlasDictionary.find(atlasName);
  // An atlas destroyed while registered is treated like one never registered, although its entry
  // stays in the map.
  if (it == atlasDictionary.end() || !it->second) {
    engine::Log::Warning("SpriteAtlas " + atlasName + " chưa được đăng ký!", this);
    return nullptr;
  }
  engine::Sprite* sprite = it->second->GetSprite(spriteName);
  if (!sprite) engine::Log::Warning("Sprite " + spriteName + " không có trong atlas " + atlasName, this);
  return sprite;
}

std::vector<engine::SpriteAtlas*> SpriteAtlasManager::GetAllAtlas() const {
  std::vector<engine::SpriteAtlas*> out;
  // The map is sorted by key, so the result comes in name order, not in order of registration.
  for (const auto& [name, atlas] : atlasDictionary)
    if (atlas) out.push_back(atlas.get());
  return out;
}

void SpriteAtlasManager::Bind(engine::TypeBuilder<SpriteAtlasManager>& t) {
  t.Event("OnAtlasLoaded", &SpriteAtlasManager::OnAtlasLoaded);
  t.Event("OnAtlasUnloaded", &SpriteAtlasManager::OnAtlasUnloaded);
  t.Method("Register", &SpriteAtlasManager::Register, {"atlas"});
  t.Method("Unregister", &SpriteAtlasManager::Unregister, {"atlas"});
  t.Method("GetSprite", &SpriteAtlasManager::GetSprite, {"atlasName", "spriteName"});
}

SKATE_REGISTER_TYPE(SpriteAtlasManager)

}  // namespace skate
