#pragma once
// A sprite atlas: sprites packed together and looked up by name. The atlas's own name is its
// object name, under which atlas registries keep it.

#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteAtlas final : public DataAsset {
  SKATE_TYPE(SpriteAtlas, DataAsset)

 public:
  // The first sprite of that name (exact match); nullptr when the atlas has none.
  Sprite* GetSprite(std::string_view name) const;
  // The sprites still alive, in atlas order.
  std::vector<Sprite*> GetSprites() const;
  int spriteCount() const { return static_cast<int>(GetSprites().size()); }
  void Add(Sprite* sprite);
  bool Remove(const Sprite* sprite);

  static void Bind(TypeBuilder<SpriteAtlas>& t);

 private:
  std::vector<Ref<Sprite>> sprites_;
};

}  // namespace engine
