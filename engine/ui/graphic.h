#pragma once
// Base of the drawn user-interface elements (images, text). A graphic has a colour and may catch
// pointer rays; what is drawn and what a tap lands on is decided by the graphics of a canvas.

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  SKATE_TYPE(Graphic, Behaviour)

 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  // Whether pointer rays stop at this graphic (the element "catches" taps).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform& rectTransform();
  Canvas* canvas() const;
  // The colour's alpha times the canvas groups' alphas above it: the opacity a renderer draws with.
  float visibleAlpha() const;

  static void Bind(TypeBuilder<Graphic>& t);

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
