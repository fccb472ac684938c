/*
 * Registers the image type, its two enums and its fields for reflection, and clamps the fill
 * amount set from code, so 1.5 is kept as 1.
 */
#include "engine/ui/image.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(ImageType, Simple, Sliced, Tiled, Filled)
SKATE_DEFINE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

void Image::setFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

void Image::Bind(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_);
  t.Field("type", &Image::type_);
  t.Field("fillMethod", &Image::fillMethod_);
  t.Field("fillOrigin", &Image::fillOrigin_);
  t.Field("fillAmount", &Image::fillAmount_).Range(0, 1);
  t.Field("fillClockwise", &Image::fillClockwise_);
  t.Field("preserveAspect", &Image::preserveAspect_);
  // Only the sprite and the fill amount are also bound as methods; the other properties are bound
  // as fields alone.
  t.Method("setSprite", &Image::setSprite, {"sprite"});
  t.Method("setFillAmount", &Image::setFillAmount, {"amount"});
}

SKATE_REGISTER_TYPE(Image)

}  // namespace engine
