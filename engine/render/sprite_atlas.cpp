/*
 * Holds references to sprites in insertion order and searches them linearly, passing over
 * references that have become empty.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace engine {

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const Ref<Sprite>& s : sprites_)
    if (s && s->name() == name) return s.get();
  return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
  std::vector<Sprite*> out;
  for (const Ref<Sprite>& s : sprites_)
    if (s) out.push_back(s.get());
  return out;
}

void SpriteAtlas::Add(Sprite* sprite) {
  // Duplicates are judged by identity, not name; of two sprites sharing a name, GetSprite returns
  // the one added first.
  if (sprite && std::none_of(sprites_.begin(), sprites_.end(), [&](const Ref<Sprite>& s) { return s == sprite; }))
    sprites_.emplace_back(sprite);
}

bool SpriteAtlas::Remove(const Sprite* sprite) {
  auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Ref<Sprite>& s) { return s.get() == sprite; });
  // A null argument would match an emptied entry in the search above, so it is refused here.
  if (it == sprites_.end() || !sprite) return false;
  sprites_.erase(it);
  return true;
}

void SpriteAtlas::Bind(TypeBuilder<SpriteAtlas>& t) { t.Field("sprites", &SpriteAtlas::sprites_); }

SKATE_REGISTER_TYPE(SpriteAtlas)

}  // namespace engine
