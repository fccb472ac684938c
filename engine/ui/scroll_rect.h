#pragma once
// A scroll view: a content rectangle moved behind a viewport by dragging, with clamped or elastic
// edges and optional inertia after the release. Its normalized position is 0..1 per axis (0 left /
// bottom, 1 right / top); every movement of the content raises its value-changed event with it once
// per frame, in the late update.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };
SKATE_DECLARE_ENUM(ScrollMovement)

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  SKATE_TYPE(ScrollRect, Behaviour)

 public:
  WiredEvent<Vec2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* r) { content_ = r; }
  // The visible window; the scroll view's own rectangle when not set.
  RectTransform* viewport() const { return viewport_.get(); }
  void setViewport(RectTransform* r) { viewport_ = r; }
  RectTransform& viewRect();
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  ScrollMovement movementType() const { return movementType_; }
  void setMovementType(ScrollMovement m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void setElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(float r) { decelerationRate_ = r; }
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition();
  void setNormalizedPosition(const Vec2& p);
  float horizontalNormalizedPosition() { return NormalizedPosition(0); }
  void setHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() { return NormalizedPosition(1); }
  void setVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  static void Bind(TypeBuilder<ScrollRect>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  // The content's rectangle as seen in the viewport's space (not widened to the viewport).
  Rect ContentInView();

 private:
  float NormalizedPosition(int axis);
  void SetNormalizedPosition(float value, int axis);
  void UpdateBounds();
  Vec2 CalculateOffset(const Vec2& delta) const;
  void SetContentAnchoredPosition(Vec2 position);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovement movementType_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;         // seconds the content takes to spring back inside
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;  // share of the speed kept after one second

  Rect viewBounds_;
  Rect contentBounds_;  // widened to the viewport where the content is smaller
  Vec2 velocity_{0.0f};  // pixels per second
  bool dragging_ = false;
  Vec2 pointerStartLocal_{0.0f};
  Vec2 contentStartPosition_{0.0f};
  Vec2 prevPosition_{0.0f};
};

}  // namespace engine
