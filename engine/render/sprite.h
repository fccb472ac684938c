#pragma once
// A sprite: a named rectangle of a texture, with its pivot and the borders that a sliced image keeps
// unstretched. Sprites are assets: loaded by path, or found by name in a sprite atlas.

#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite final : public DataAsset {
  SKATE_TYPE(Sprite, DataAsset)

 public:
  Texture* texture() const { return texture_.get(); }
  void setTexture(Texture* t) { texture_ = t; }
  // Size of the whole texture, pixels (zero without one).
  Vec2 textureSize() const;
  // The sprite's part of the texture, pixels; the whole texture when never set.
  Rect rect() const;
  void setRect(const Rect& r) { rect_ = Vec4(r.x, r.y, r.width, r.height); }
  Vec2 pivot() const { return pivot_; }  // 0..1 within the rect
  void setPivot(const Vec2& p) { pivot_ = p; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
  Vec4 border() const { return border_; }  // left, bottom, right, top; pixels
  void setBorder(const Vec4& b) { border_ = b; }

  static void Bind(TypeBuilder<Sprite>& t);

 private:
  Ref<Texture> texture_;
  Vec4 rect_{0.0f};  // x, y, width, height; zero size means the whole texture
  Vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100;  // pixels per world unit
  Vec4 border_{0.0f};
};

}  // namespace engine
