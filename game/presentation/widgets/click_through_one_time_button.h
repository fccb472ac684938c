#pragma once
// A one-time overlay over a control (a first-run hint): it catches the first tap ever, reports it
// once, hands the same tap on to the control below and remembers for good, in local storage, that it
// was clicked. From then on it stops catching taps, so they reach the control directly, also in
// later runs.
//
// The tap is handed on only to an interactable button or to an element with a click handler; a
// locked button below counts as an element without a handler, so the hint cannot press it.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace skate {

class ClickThrough_OneTimeButton : public engine::Behaviour, public engine::IPointerClickHandler {
  SKATE_TYPE(ClickThrough_OneTimeButton, engine::Behaviour)

 public:
  static constexpr const char* kKeyPrefix = "CLICK_ONCE_";

  engine::WiredEvent<> OnClickOnce;       // the first click ever (only raised with an authored listener)
  engine::WiredEvent<> OnClickedBefored;  // at creation, when clicked in an earlier run and disableAfterClick
  std::string clickID;                    // storage key; built at creation when empty
  bool passClickOnFirstTime = true;       // hand the first click on to the element below
  bool disableAfterClick = true;          // stop catching taps once clicked

  void OnPointerClick(engine::PointerEventData& data) override;
  // Forgets the click (stores 0) and catches taps again.
  void ClearData();

  bool clicked() const { return clickedBefore; }

  static void Bind(engine::TypeBuilder<ClickThrough_OneTimeButton>& t);

 protected:
  void OnCreate() override;

 private:
  void PassClickThroughToBelow(engine::PointerEventData& data);
  // True when the element took the tap.
  bool HandOn(engine::SceneObject& target, engine::PointerEventData& data);
  void SetCatching(bool on);

  bool clickedBefore = false;
  engine::Ref<engine::Graphic> graphic;
};

}  // namespace skate
