#pragma once
// An on-screen joystick: a round background with a handle. Touching it raises OnPointDown; while it
// is held it raises OnPressed every frame with the stick's direction (each component -1..1, length at
// most 1, zero inside the dead zone); letting go centres it and raises OnReleased. The handle follows
// the stick within the background's radius times the handle range.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class JoystickAxes { Both = 0, Horizontal = 1, Vertical = 2 };
SKATE_DECLARE_ENUM(JoystickAxes)

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
  SKATE_TYPE(Joystick, Behaviour)

 public:
  Callback<> OnPointDown;
  Callback<Vec2> OnPressed;
  Callback<> OnReleased;

  Vec2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  bool isPressed() const { return pressed_; }

  float handleRange() const { return handleRange_; }
  void setHandleRange(float r) { handleRange_ = r < 0 ? 0 : r; }
  float deadZone() const { return deadZone_; }
  void setDeadZone(float d) { deadZone_ = d < 0 ? 0 : d; }
  JoystickAxes axes() const { return axes_; }
  void setAxes(JoystickAxes a) { axes_ = a; }
  // The stick's area; the joystick's own rectangle when not set.
  RectTransform* background() const { return background_.get(); }
  void setBackground(RectTransform* r) { background_ = r; }
  RectTransform* handle() const { return handle_.get(); }
  void setHandle(RectTransform* r) { handle_ = r; }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  static void Bind(TypeBuilder<Joystick>& t);

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Follow(const Vec2& screenPoint);
  RectTransform& Area();

  float handleRange_ = 1;  // handle travel as a share of the background's radius
  float deadZone_ = 0;     // stick lengths up to this read as zero
  JoystickAxes axes_ = JoystickAxes::Both;
  Ref<RectTransform> background_;
  Ref<RectTransform> handle_;
  Vec2 input_{0.0f};
  bool pressed_ = false;
};

}  // namespace engine
