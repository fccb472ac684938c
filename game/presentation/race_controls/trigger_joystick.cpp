/*
 * Press, per-frame update and release end in the same send: a press sets the held flag and sends
 * at once, the update repeats the send while the flag is set, and a release clears it and sends
 * zero.
 */
#include "game/presentation/race_controls/trigger_joystick.h"

#include "engine/reflect/type_builder.h"

namespace skate {

engine::Vec2 TriggerJoystick::Steering() const {
  // Without a joystick the steering is zero, so a press still raises the event, just with no
  // direction.
  const engine::Joystick* stick = joystick.get();
  return stick ? stick->Direction() * moveSpeed : engine::Vec2(0.0f);
}

void TriggerJoystick::Send(const engine::Vec2& steering) {
  if (trigger_joystick.HasSubscribers()) trigger_joystick.Raise(steering);
}

void TriggerJoystick::OnPointerDown(engine::PointerEventData&) {
  isDragging = true;
  Send(Steering());
}

// Nothing to do: OnUpdate reads the stick afresh each frame while it is held.
void TriggerJoystick::OnDrag(engine::PointerEventData&) {}

void TriggerJoystick::OnPointerUp(engine::PointerEventData&) {
  // Cleared so that OnUpdate stops sending and the zero stays the last value until the next press.
  isDragging = false;
  Send(engine::Vec2(0.0f));
}

void TriggerJoystick::OnUpdate() {
  if (isDragging) Send(Steering());
}

void TriggerJoystick::Bind(engine::TypeBuilder<TriggerJoystick>& t) {
  t.Field("joystick", &TriggerJoystick::joystick);
  t.Field("moveSpeed", &TriggerJoystick::moveSpeed);
  t.Event("trigger_joystick", &TriggerJoystick::trigger_joystick);
  t.Field("isDragging", &TriggerJoystick::isDragging);
}

SKATE_REGISTER_TYPE(TriggerJoystick)

}  // namespace skate
