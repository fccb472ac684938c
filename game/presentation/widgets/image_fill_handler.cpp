/*
 * Passes a number on to an image's fill amount and raises OnFillChanged after the image is
 * written, so the event follows the change it reports.
 */
#include "game/presentation/widgets/image_fill_handler.h"

#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void ImageFillHandler::SetFill(float value) {
  engine::Image* image = targetImage.get();
  if (!image) {
    engine::Log::Warning("ImageFillHandler: targetImage chưa được gán!", this);
    return;
  }
  // Clamped before the comparison, so 1.4 sent to a full image counts as 1 and raises nothing.
  float fill = engine::math::Clamp01(value);
  if (engine::math::Approximately(fill, image->fillAmount())) return;
  image->setFillAmount(fill);
  OnFillChanged.Raise(fill);
}

void ImageFillHandler::Bind(engine::TypeBuilder<ImageFillHandler>& t) {
  t.Field("targetImage", &ImageFillHandler::targetImage);
  t.Event("OnFillChanged", &ImageFillHandler::OnFillChanged);
  t.Method("SetFill", &ImageFillHandler::SetFill, {"value"});
  t.Method("SetTarget", &ImageFillHandler::SetTarget, {"img"});
}

SKATE_REGISTER_TYPE(ImageFillHandler)

}  // namespace skate
