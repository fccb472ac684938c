#pragma once
// Sets the fill amount of an image (a bar or a radial wipe) from a number, as node listeners and
// editor-wired events deliver it, and reports each real change.

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/image.h"

namespace skate {

class ImageFillHandler : public engine::Behaviour {
  SKATE_TYPE(ImageFillHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Image> targetImage;  // set in the scene
  engine::Callback<float> OnFillChanged;   // with the new fill amount

  // Clamps to [0, 1]; a value (about) equal to the current fill writes nothing and raises nothing.
  void SetFill(float value);
  void SetTarget(engine::Image* img) { targetImage = img; }

  static void Bind(engine::TypeBuilder<ImageFillHandler>& t);
};

}  // namespace skate
