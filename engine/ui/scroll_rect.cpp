/*
 * Moves the content by writing its anchored position, measuring both rectangles in the viewport's
 * space. Drag events place the content relative to where the drag began; the late update then
 * springs it back or coasts when no drag is on, samples the speed during one, and reports
 * movement. CalculateOffset gives the correction that brings the content back to the view's edges,
 * and what is done with it depends on the movement type. It works on cached bounds, so
 * UpdateBounds must run first and after each move.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

SKATE_DEFINE_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped)

namespace {
// How far an elastic edge gives when pulled `over` pixels past it in a view of that size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows ever more slowly and stays below the view size: 100 past the edge of a 500 view gives
  // about 49.5.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * math::Sign(over);
}
}  // namespace

RectTransform& ScrollRect::viewRect() {
  if (RectTransform* v = viewport_.get()) return *v;
  return RectTransform::Of(sceneObject());
}

Rect ScrollRect::ContentInView() {
  RectTransform* c = content_.get();
  if (!c) return Rect();
  Transform& view = viewRect().transform();
  // Starts inverted so the first corner sets both ends. Going through world corners takes the
  // content's scale and rotation into account.
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& corner : c->GetWorldCorners()) {
    Vec2 p(view.InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::FromMinMax(lo, hi);
}

void ScrollRect::UpdateBounds() {
  viewBounds_ = viewRect().rect();
  contentBounds_ = ContentInView();
  RectTransform* c = content_.get();
  if (!c) return;
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vec2 size = contentBounds_.size();
  Vec2 centre = contentBounds_.center();
  Vec2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0) {
      // Widening by the pivot lets small content rest at the edge its pivot names. Content 300
      // high with pivot 1 at the top of a view from -250 to 250 has its centre at 100; that
      // becomes 0 and the size 500, so no correction is due.
      centre[a] -= excess[a] * (c->pivot()[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  }
  contentBounds_ = Rect(centre - size * 0.5f, size);
}

Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
  Vec2 offset(0.0f);
  if (movementType_ == ScrollMovement::Unrestricted) return offset;
  Vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal_ : vertical_)) continue;
    // A gap at the low edge gives a negative correction, one at the high edge a positive one.
    // Bounds are at least view-sized, so both gaps cannot occur on one axis.
    if (lo[a] > viewBounds_.min()[a]) offset[a] = viewBounds_.min()[a] - lo[a];
    else if (hi[a] < viewBounds_.max()[a]) offset[a] = viewBounds_.max()[a] - hi[a];
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 current = c->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) {
    c->setAnchoredPosition(position);
    UpdateBounds();
  }
}

float ScrollRect::NormalizedPosition(int axis) {
  UpdateBounds();
  float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
  // Nothing is hidden here, so the division below would be by about zero; the answer is one end or
  // the other.
  if (contentSize <= viewSize || math::Approximately(contentSize, viewSize))
    return viewBounds_.min()[axis] > contentBounds_.min()[axis] ? 1.0f : 0.0f;
  return (viewBounds_.min()[axis] - contentBounds_.min()[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // In a 500 view with content of 800, 300 is hidden, so 0.4 puts the content's low edge 120
  // before the view's. The value is not clamped here.
  float wantedMin = viewBounds_.min()[axis] - value * hidden;
  Vec3 local = c->transform().localPosition();
  float next = local[axis] + wantedMin - contentBounds_.min()[axis];
  if (std::fabs(local[axis] - next) > 0.01f) {
    local[axis] = next;
    c->transform().setLocalPosition(local);
    // Otherwise leftover inertia would carry the content away from the requested place.
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::normalizedPosition() { return {NormalizedPosition(0), NormalizedPosition(1)}; }
void ScrollRect::setNormalizedPosition(const Vec2& p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::OnEnable() {
  // Movement made while disabled is thus neither reported nor taken for speed in the next late
  // update.
  if (RectTransform* c = content_.get()) prevPosition_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // OnBeginDrag leaves velocity_ alone, so speed left from an earlier fling is dropped here.
  if (data.button == PointerButton::Left) velocity_ = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content_.get();
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !c) return;
  // From where the press began, so the content stays under the finger through the drag threshold.
  std::optional<Vec2> local = viewRect().ScreenPointToLocal(data.pressPosition);
  if (!local) return;
  UpdateBounds();
  pointerStartLocal_ = *local;
  contentStartPosition_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* c = content_.get();
  if (!dragging_ || data.button != PointerButton::Left || !isActiveAndEnabled() || !c) return;
  std::optional<Vec2> local = viewRect().ScreenPointToLocal(data.position);
  if (!local) return;
  UpdateBounds();
  // Measured from the drag's start, not added up per event, so edge corrections do not accumulate.
  Vec2 position = contentStartPosition_ + (*local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType_ == ScrollMovement::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  // Unscaled, so scrolling does not depend on the game's time scale.
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (!dragging_ && dt > 0 && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType_ == ScrollMovement::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        position[a] = math::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
        velocity_[a] = std::fabs(speed) < 1 ? 0 : speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a speed
        // of 1000 falls to about 367 after half a second.
        velocity_[a] *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    // Coasting may have overshot, so the new position is corrected before it is applied.
    if (movementType_ == ScrollMovement::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    // Blending evens out jerky input: a 0.02 s frame takes a fifth of the fresh speed, one of 0.1
    // s or longer replaces the old speed entirely. This must come before prevPosition_ is updated.
    velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10));
  }
  Vec2 now = c->anchoredPosition();
  if (now != prevPosition_) {
    // Stored before the event, so if a listener moves the content, that move is reported in the
    // next late update.
    prevPosition_ = now;
    onValueChanged.Invoke(normalizedPosition());
  }
}

// Velocity, drag state and cached bounds are not bound; they are working state that dragging and
// the late update rebuild.
void ScrollRect::Bind(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content_);
  t.Field("viewport", &ScrollRect::viewport_);
  t.Field("horizontal", &ScrollRect::horizontal_);
  t.Field("vertical", &ScrollRect::vertical_);
  t.Field("movementType", &ScrollRect::movementType_);
  t.Field("elasticity", &ScrollRect::elasticity_);
  t.Field("inertia", &ScrollRect::inertia_);
  t.Field("decelerationRate", &ScrollRect::decelerationRate_);
  t.Field("onValueChanged", &ScrollRect::onValueChanged);
  t.Method("setHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition, {"value"});
  t.Method("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition, {"value"});
  t.Method("StopMovement", &ScrollRect::StopMovement);
}

SKATE_REGISTER_TYPE(ScrollRect)

}  // namespace engine
