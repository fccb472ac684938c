#pragma once
// The layout rectangle of a user-interface element, kept beside the object's transform. Its size
// and place follow the parent's rectangle through anchors (fractions of the parent's rectangle), a
// pivot (the fraction of its own rectangle that sits at the transform's position) and a size delta.
// The transform's local position stays the one truth for where the element is; the anchored position
// is read from it and written into it. Changing a rectangle keeps the anchored positions of the
// element and of its descendants, as layout expects (a child anchored to the top stays at the top).
//
// Under a screen-space canvas, world units are screen pixels (see Canvas).

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
SKATE_DECLARE_ENUM(RectAxis)

class RectTransform final : public Component {
  SKATE_TYPE(RectTransform, Component)

 public:
  // Raised when the rectangle's size changed, by a change of its own or of a rectangle above it.
  Callback<> dimensionsChanged;

  // The element's rect transform, added when the object has none yet.
  static RectTransform& Of(SceneObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(const Vec2& v);
  void setAnchorMax(const Vec2& v);
  void setAnchors(const Vec2& min, const Vec2& max);
  void setPivot(const Vec2& v);
  void setSizeDelta(const Vec2& v);

  // The pivot's position relative to the anchor reference point in the parent's rectangle.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(const Vec2& p);
  // The lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(const Vec2& v);
  void setOffsetMax(const Vec2& v);

  // The rectangle in the element's own space, relative to its pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Gives the rectangle that size along the axis, whatever the anchors stretch.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // Where the straight-on ray through a screen point meets the element's plane, in its own space;
  // none when the element is seen edge-on.
  std::optional<Vec2> ScreenPointToLocal(const Vec2& screenPoint) const;
  bool ContainsScreenPoint(const Vec2& screenPoint) const;

  RectTransform* parentRect() const;

  static void Bind(TypeBuilder<RectTransform>& t);

 private:
  Vec2 AnchorReference() const;
  template <class F>
  void ChangeKeepingPositions(F change);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};  // pixels added to the anchored span; the size itself for point anchors
};

}  // namespace engine
