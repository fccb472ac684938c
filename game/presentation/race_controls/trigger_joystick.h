#pragma once
// Turns the on-screen joystick into the player's steering: while the stick is held, every frame (and
// at the press) it raises trigger_joystick with the stick's direction times moveSpeed; letting go
// raises the zero vector, so the racer stops steering. The scene carries the event to the player's
// racer.
//
// It sits on the joystick's own object, after the joystick, so that at a press the joystick has
// already taken the pointer's position.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/joystick.h"

namespace skate {

class TriggerJoystick : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
  SKATE_TYPE(TriggerJoystick, engine::Behaviour)

 public:
  engine::Ref<engine::Joystick> joystick;  // the control read
  float moveSpeed = 5;
  engine::Callback<engine::Vec2> trigger_joystick;
  bool isDragging = false;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  static void Bind(engine::TypeBuilder<TriggerJoystick>& t);

 protected:
  void OnUpdate() override;

 private:
  void Send(const engine::Vec2& steering);
  engine::Vec2 Steering() const;
};

}  // namespace skate
