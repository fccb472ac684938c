/*
 * Links the pause panel's buttons to the race state, the panel's visibility and the level loader.
 * Each reference is checked separately, so an unset one skips only its own step.
 */
#include "game/race/pause_ui_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void pause_ui_controller::show_pause_ui() {
  if (RaceDataCenter* dc = dataCenter.get()) dc->Pause();
  if (ObjectVisibilityHandler* h = handler.get()) h->Show();
}

void pause_ui_controller::play() {
  if (RaceDataCenter* dc = dataCenter.get()) dc->UnPause();
  if (ObjectVisibilityHandler* h = handler.get()) h->Hide();
}

void pause_ui_controller::replay() {
  if (ObjectVisibilityHandler* h = handler.get()) h->Hide();
  if (RaceDataCenter* dc = dataCenter.get()) {
    dc->finishGame();  // still paused: the abandoned race is not a win
    // The race is already marked finished here, so this lifts the pause without releasing the
    // racers.
    dc->UnPause();
  }
  // Loading comes last, once the old race has ended and the pause is lifted.
  if (RuntimeLevelLoader* loader = runtimeLevelLoader.get()) loader->LoadLevel();
}

void pause_ui_controller::Bind(engine::TypeBuilder<pause_ui_controller>& t) {
  t.Field("handler", &pause_ui_controller::handler);
  t.Field("dataCenter", &pause_ui_controller::dataCenter);
  t.Field("runtimeLevelLoader", &pause_ui_controller::runtimeLevelLoader);
  t.Method("show_pause_ui", &pause_ui_controller::show_pause_ui);
  t.Method("play", &pause_ui_controller::play);
  t.Method("replay", &pause_ui_controller::replay);
}

SKATE_REGISTER_TYPE(pause_ui_controller)

}  // namespace skate
