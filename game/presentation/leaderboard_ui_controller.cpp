/*
 * Switches the wrapper object on and off; show and hide act only when its own active flag has to
 * change. no_thanks hides the panel first and then raises onNoThank, so listeners find it already
 * off.
 */
#include "game/presentation/leaderboard_ui_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void leaderboard_ui_controller::show() {
  if (wrapper && !wrapper->activeSelf()) wrapper->SetActive(true);
}

void leaderboard_ui_controller::hide() {
  if (wrapper && wrapper->activeSelf()) wrapper->SetActive(false);
}

void leaderboard_ui_controller::no_thanks() {
  if (wrapper) wrapper->SetActive(false);
  // Raised even without a wrapper, so the flow behind the button goes on.
  onNoThank.Raise();
}

void leaderboard_ui_controller::Bind(engine::TypeBuilder<leaderboard_ui_controller>& t) {
  t.Field("wrapper", &leaderboard_ui_controller::wrapper);
  t.Event("onNoThank", &leaderboard_ui_controller::onNoThank);
  t.Method("show", &leaderboard_ui_controller::show);
  t.Method("hide", &leaderboard_ui_controller::hide);
  t.Method("no_thanks", &leaderboard_ui_controller::no_thanks);
}

SKATE_REGISTER_TYPE(leaderboard_ui_controller)

}  // namespace skate
