#pragma once
// A button: a left click (or tap) on it raises its click event while it is interactable.

#include "engine/reflect/wired_event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  SKATE_TYPE(Button, Selectable)

 public:
  WiredEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;

  static void Bind(TypeBuilder<Button>& t);
};

}  // namespace engine
