/*
 * Computes an image size that keeps the texture's aspect ratio and writes it to the image's own
 * rectangle. UpdateSize does the work; enabling, the first frame, ForceUpdateSize and a change of
 * the rectangle's dimensions lead to it, and FindParts first looks up the references it needs. The
 * flag listening_ tracks the subscription to the dimension callback, and sizing_ keeps the resize
 * done here from starting another one.
 */
#include "game/presentation/widgets/fullscreen_image.h"

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

SKATE_DEFINE_ENUM_NAMED(FullscreenImage::ScaleMode, "FullscreenImage::ScaleMode", Fill, Fit)

namespace {

constexpr engine::Vec2 kCentre{0.5f, 0.5f};

}  // namespace

// Fills only empty references, so parts already assigned are kept. The parent comes last because
// it is reached through the image's own rectangle.
void FullscreenImage::FindParts() {
  if (!image) image = GetComponent<engine::Image>();
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  if (!parentRect && rectTransform) parentRect = rectTransform->parentRect();
}

bool FullscreenImage::UpdateSize() {
  FindParts();
  engine::Image* img = image.get();
  engine::RectTransform* own = rectTransform.get();
  engine::RectTransform* parent = parentRect.get();
  if (!img || !img->sprite() || !own || !parent) return false;

  // Clears sizing_ on every way out, the early return below included; a flag left set would make
  // OnDimensionsChanged ignore later changes.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{sizing_ = true};
  // With both anchors on one point, the size delta set below is the image's full size and not an
  // offset from the parent's.
  own->setAnchors(kCentre, kCentre);
  own->setPivot(kCentre);
  engine::Vec2 area = parent->size();
  engine::Vec2 picture = img->sprite()->textureSize();
  // Checked before the divisions below, since a zero height would leave no usable aspect.
  if (area.x <= 0 || area.y <= 0 || picture.x <= 0 || picture.y <= 0) return false;
  float aspect = picture.x / picture.y;
  float areaAspect = area.x / area.y;
  // Fill matches the picture to the parent's height when the parent is the narrower shape (so the
  // width overflows); Fit does so when the parent is the wider one (so the width fits inside).
  bool matchHeight = scaleMode == ScaleMode::Fill ? areaAspect <= aspect : areaAspect > aspect;
  // A 1920x1080 texture in a 1000x1000 parent has aspect 1.78 against 1. Fill matches the height
  // and gives about 1778x1000; Fit matches the width and gives 1000x562.5.
  engine::Vec2 size = matchHeight ? engine::Vec2(area.y * aspect, area.y) : engine::Vec2(area.x, area.x / aspect);
  own->setSizeDelta(size);
  own->setAnchoredPosition(engine::Vec2(0.0f));
  return true;
}

void FullscreenImage::ForceUpdateSize() {
  FindParts();
  UpdateSize();
  engine::Vec2 size = rectTransform ? rectTransform->size() : engine::Vec2(0.0f);
  engine::Vec2 position = rectTransform ? rectTransform->anchoredPosition() : engine::Vec2(0.0f);
  engine::Vec2 area = parentRect ? parentRect->size() : engine::Vec2(0.0f);
  // Logged even when UpdateSize returned false; a missing rectangle is then reported as zeros.
  engine::Log::Info(fmt::format("[FullscreenImage] Updated: Size={}, Pos={}, Canvas={}", engine::math::ToString(size),
                                engine::math::ToString(position), engine::math::ToString(area)),
                    this);
}

void FullscreenImage::ResetToCenter() {
  FindParts();
  if (engine::RectTransform* own = rectTransform.get()) {
    own->setAnchors(kCentre, kCentre);
    own->setPivot(kCentre);
    own->setAnchoredPosition(engine::Vec2(0.0f));
  }
  engine::Log::Info("[FullscreenImage] Reset to center completed", this);
}

void FullscreenImage::OnDimensionsChanged() {
  if (!sizing_) UpdateSize();
}

void FullscreenImage::Listen(bool on) {
  // Repeated calls with the same value do nothing, so OnDestroy after OnDisable does not
  // unsubscribe twice. Without a rectangle listening_ stays as it was, and a later enable can
  // still subscribe.
  if (on == listening_ || !rectTransform) return;
  if (on)
    rectTransform->dimensionsChanged.Subscribe(this, &FullscreenImage::OnDimensionsChanged);
  else
    rectTransform->dimensionsChanged.Unsubscribe(this, &FullscreenImage::OnDimensionsChanged);
  listening_ = on;
}

void FullscreenImage::OnEnable() {
  FindParts();
  Listen(true);
  UpdateSize();
}

void FullscreenImage::OnStart() { UpdateSize(); }

void FullscreenImage::OnDisable() { Listen(false); }

void FullscreenImage::OnDestroy() { Listen(false); }

void FullscreenImage::Bind(engine::TypeBuilder<FullscreenImage>& t) {
  t.Field("scaleMode", &FullscreenImage::scaleMode);
  t.Field("alwaysUpdateInEditor", &FullscreenImage::alwaysUpdateInEditor);
  t.Field("image", &FullscreenImage::image).Private();
  t.Field("rectTransform", &FullscreenImage::rectTransform).Private();
  t.Field("parentRect", &FullscreenImage::parentRect).Private();
  t.Field("lastScaleMode", &FullscreenImage::lastScaleMode).Private();
  t.Method("ForceUpdateSize", &FullscreenImage::ForceUpdateSize);
  t.Method("ResetToCenter", &FullscreenImage::ResetToCenter);
}

SKATE_REGISTER_TYPE(FullscreenImage)

}  // namespace skate
