/*
 * Resolves a sprite's rectangle against its texture and binds the stored values for reflection.
 */
#include "engine/render/sprite.h"

#include "engine/reflect/type_builder.h"

namespace engine {

Vec2 Sprite::textureSize() const {
  const Texture* t = texture_.get();
  return t ? Vec2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vec2(0.0f);
}

Rect Sprite::rect() const {
  // One non-positive side is enough to select the whole texture: on 256 x 128 pixels that gives
  // (0, 0, 256, 128).
  if (rect_.z <= 0 || rect_.w <= 0) {
    Vec2 size = textureSize();
    return Rect(0, 0, size.x, size.y);
  }
  return Rect(rect_.x, rect_.y, rect_.z, rect_.w);
}

void Sprite::Bind(TypeBuilder<Sprite>& t) {
  t.Field("texture", &Sprite::texture_);
  t.Field("rect", &Sprite::rect_);
  t.Field("pivot", &Sprite::pivot_);
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit_);
  t.Field("border", &Sprite::border_);
}

SKATE_REGISTER_TYPE(Sprite)

}  // namespace engine
