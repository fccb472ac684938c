#pragma once
// Sizes a user-interface image to its parent's rectangle without distorting its picture: Fill covers
// the whole parent and crops what sticks out, Fit shows the whole picture inside the parent. The
// picture's shape is taken from its whole texture. The image is centred on the parent, and sized
// again at its first frame, whenever it is enabled and whenever its own rectangle's size changes.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace skate {

class FullscreenImage : public engine::Behaviour {
  SKATE_TYPE(FullscreenImage, engine::Behaviour)

 public:
  enum class ScaleMode { Fill = 0, Fit = 1 };

  ScaleMode scaleMode = ScaleMode::Fit;
  bool alwaysUpdateInEditor = true;  // kept for the authoring tools; nothing reads it while running

  // Sizes the image now and logs the result.
  void ForceUpdateSize();
  // Puts anchors and pivot at the parent's centre and the image on it.
  void ResetToCenter();
  // Sizes the image now; false when a part is missing or the parent has no area.
  bool UpdateSize();

  static void Bind(engine::TypeBuilder<FullscreenImage>& t);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void OnDimensionsChanged();
  void Listen(bool on);

  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> parentRect;
  ScaleMode lastScaleMode = ScaleMode::Fill;  // kept for the authoring tools
  bool listening_ = false;
  bool sizing_ = false;  // our own resize raises the size-change callback again
};

SKATE_DECLARE_ENUM(FullscreenImage::ScaleMode)

}  // namespace skate
