/*
 * Filters clicks before raising the event: another mouse button, an inactive or disabled
 * component, or a non-interactable state ends the handler early.
 */
#include "engine/ui/button.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Bind(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

SKATE_REGISTER_TYPE(Button)

}  // namespace engine
