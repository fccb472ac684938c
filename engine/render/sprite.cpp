#include "engine/render/sprite.h"

#include "engine/reflect/type_builder.h"

namespace engine {

Rect Sprite::rect() const {
  if (rect_.z <= 0 || rect_.w <= 0) return Rect(0, 0, textureSize_.x, textureSize_.y);
  return Rect(rect_.x, rect_.y, rect_.z, rect_.w);
}

void Sprite::Bind(TypeBuilder<Sprite>& t) {
  t.Field("texture", &Sprite::texture_);
  t.Field("textureSize", &Sprite::textureSize_);
  t.Field("rect", &Sprite::rect_);
  t.Field("pivot", &Sprite::pivot_);
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit_);
  t.Field("border", &Sprite::border_);
}

SKATE_REGISTER_TYPE(Sprite)

}  // namespace engine
