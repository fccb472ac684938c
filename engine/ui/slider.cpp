/*
 * Keeps a number within a range and anchors the fill and handle to match it. Code and pointer
 * input meet in Set(), which clamps, drops unchanged values, updates the anchors and then raises
 * the event. A pointer position first becomes a fraction of the track and goes through
 * setNormalizedValue(). Setters that alter the range or the layout update the anchors themselves,
 * because Set() does nothing when the value stays the same.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

SKATE_DEFINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

float Slider::Clamped(float v) const {
  v = math::Clamp(v, minValue_, maxValue_);
  return wholeNumbers_ ? math::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float next = Clamped(v);
  // Compared after clamping, so pushing past an end is silent: at 1 in a 0 to 1 range, Set(1.5)
  // becomes 1 and stops here.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  // Raised last, so listeners find the new value and anchors in place.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Needed even when the value survives, since its fraction moves: 5 in 0 to 10 sits at 0.5, but
  // at 1/6 once the minimum is 4.
  UpdateVisuals();
}
void Slider::setMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (math::Approximately(minValue_, maxValue_)) return 0;
  return math::InverseLerp(minValue_, maxValue_, value_);
}
void Slider::setNormalizedValue(float n) { setValue(math::Lerp(minValue_, maxValue_, n)); }

void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}
void Slider::setFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}
void Slider::setHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::OnEnable() {
  // The reflected "value" field is bound straight to the member and bypasses Set(), so it is
  // brought into range here, without raising the event.
  value_ = Clamped(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect_.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // A reversed fill grows from the far end: at n = 0.3 it spans 0.7 to 1 along the axis, and the
    // full extent across it.
    if (reversed()) lo[a] = 1 - n;
    else hi[a] = n;
    fill->setAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // Both anchors meet at one point along the axis, so the handle keeps its own length there
    // while stretching across the track.
    lo[a] = hi[a] = reversed() ? 1 - n : n;
    handle->setAnchors(lo, hi);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
  // The track is the rectangle the handle (or else the fill) moves in, or the slider's own.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect_.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect_.get()) track = f->parentRect();
  if (!track) track = &rectTransform();
  std::optional<Vec2> local = track->ScreenPointToLocal(data.position);
  if (!local) return;
  Rect r = track->rect();
  int a = axis();
  float span = r.size()[a];
  if (span <= 0) return;
  // On a track starting at -100 with span 200, a press at 50 gives 0.75, or 0.25 when reversed;
  // presses beyond an end count as that end.
  float n = math::Clamp01((((*local)[a]) - r.min()[a]) / span);
  setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::Bind(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect_);
  t.Field("handleRect", &Slider::handleRect_);
  t.Field("direction", &Slider::direction_);
  t.Field("minValue", &Slider::minValue_);
  t.Field("maxValue", &Slider::maxValue_);
  t.Field("wholeNumbers", &Slider::wholeNumbers_);
  t.Field("value", &Slider::value_);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Method("setValue", &Slider::setValue, {"value"});
  t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, {"value"});
  t.Method("setMinValue", &Slider::setMinValue, {"value"});
  t.Method("setMaxValue", &Slider::setMaxValue, {"value"});
  t.Method("setNormalizedValue", &Slider::setNormalizedValue, {"value"});
}

SKATE_REGISTER_TYPE(Slider)

}  // namespace engine
