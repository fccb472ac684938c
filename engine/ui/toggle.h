#pragma once
// A toggle: a click flips it on or off; every change of state raises its value-changed event with the
// new state. Its check graphic (when set) is shown exactly while it is on.

#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
  SKATE_TYPE(Toggle, Selectable)

 public:
  WiredEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  void OnPointerClick(PointerEventData& data) override;

  static void Bind(TypeBuilder<Toggle>& t);

 protected:
  void OnEnable() override { ShowGraphic(); }

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace engine
