/*
 * Turns a held pointer into a stick direction of length 0 to 1. Pointer down and drag recompute
 * the direction and move the handle, OnUpdate raises it on every update while held, and pointer up
 * or disabling resets it. The pressed flag ties these together.
 */
#include "engine/ui/joystick.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

SKATE_DEFINE_ENUM(JoystickAxes, Both, Horizontal, Vertical)

RectTransform& Joystick::Area() {
  if (RectTransform* b = background_.get()) return *b;
  return RectTransform::Of(sceneObject());
}

void Joystick::Follow(const Vec2& screenPoint) {
  RectTransform& area = Area();
  std::optional<Vec2> local = area.ScreenPointToLocal(screenPoint);
  Rect r = area.rect();
  Vec2 radius = r.size() * 0.5f;
  // Also guards the division below; the last direction is kept.
  if (!local || radius.x <= 0 || radius.y <= 0) return;
  // Divided per axis, so the edge counts as 1 in a wide area too: 50 right of centre in a 200 wide
  // area gives 0.5.
  Vec2 stick = (*local - r.center()) / radius;
  if (axes_ == JoystickAxes::Horizontal) stick.y = 0;
  if (axes_ == JoystickAxes::Vertical) stick.x = 0;
  // Measured after the locked axis is zeroed, so sideways movement there neither passes the dead
  // zone nor shortens the stick.
  float length = glm::length(stick);
  if (length <= deadZone_) stick = Vec2(0.0f);
  else if (length > 1) stick /= length;
  input_ = stick;
  if (RectTransform* h = handle_.get()) h->setAnchoredPosition(input_ * radius * handleRange_);
}

void Joystick::OnPointerDown(PointerEventData& data) {
  pressed_ = true;
  Follow(data.position);
  OnPointDown.Raise();
}

void Joystick::OnDrag(PointerEventData& data) {
  if (pressed_) Follow(data.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
  // Makes a second release, or disabling a stick that is not held, raise nothing.
  if (!pressed_) return;
  pressed_ = false;
  input_ = Vec2(0.0f);
  if (RectTransform* h = handle_.get()) h->setAnchoredPosition(Vec2(0.0f));
  OnReleased.Raise();
}

void Joystick::OnUpdate() {
  // Raised even when the pointer rests, since drag events come only with movement.
  if (pressed_) OnPressed.Raise(input_);
}

void Joystick::OnDisable() {
  // A stick switched off while held lets go, so that nothing keeps steering.
  PointerEventData none;
  OnPointerUp(none);
}

void Joystick::Bind(TypeBuilder<Joystick>& t) {
  t.Field("handleRange", &Joystick::handleRange_);
  t.Field("deadZone", &Joystick::deadZone_).Range(0, 1);
  t.Field("axes", &Joystick::axes_);
  t.Field("background", &Joystick::background_);
  t.Field("handle", &Joystick::handle_);
  t.Method("Direction", &Joystick::Direction);
  t.Event("OnPointDown", &Joystick::OnPointDown);
  t.Event("OnPressed", &Joystick::OnPressed);
  t.Event("OnReleased", &Joystick::OnReleased);
}

SKATE_REGISTER_TYPE(Joystick)

}  // namespace engine
