/*
 * Clicks and setters meet in Set(), which ignores a repeat of the current state, updates the check
 * graphic and only then raises the event.
 */
#include "engine/ui/toggle.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // Also run from OnEnable(), because the reflected "isOn" field is bound to the member and can
  // change without passing through Set().
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::Bind(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn_);
  t.Field("graphic", &Toggle::graphic_);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("setIsOn", &Toggle::setIsOn, {"on"});
  t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, {"on"});
}

SKATE_REGISTER_TYPE(Toggle)

}  // namespace engine
