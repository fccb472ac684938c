/*
 * Handles the garage layer's opening and closing. Enabling starts a routine that raises
 * onGarageEnable a frame later, while disabling raises its event at once. onDataChanged leaves a
 * mark in isDataChanged that onBackClick reads: it swaps the screens first, then either advances
 * the level or runs the loading screen, and clears the marks for the next visit.
 */
#include "game/presentation/garage/garage_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/loading/loading_screen_controller.h"
#include "game/race/race_data_center.h"

namespace skate {

using engine::Log;

void garage_controller::OnEnable() { StartRoutine(RaiseEnableNextFrame()); }

void garage_controller::OnDisable() { onGarageDisable.Raise(); }

engine::Routine garage_controller::RaiseEnableNextFrame() {
  co_await engine::NextFrame();
  onGarageEnable.Raise();
}

void garage_controller::onBackClick() {
  if (engine::SceneObject* screen = obj_to_show.get()) screen->SetActive(true);
  engine::SceneObject* garage = wrapper.get();
  if (garage) garage->SetActive(false);
  // Advancing the level wins over the data change: with both flags set NextLevel runs, the loading
  // screen is not touched, and isDataChanged is still cleared below.
  if (isNextLevel) {
    if (RaceDataCenter* center = raceDataCenter.get())
      center->NextLevel();
    else
      Log::Error("garage_controller '" + name() + "' has no race data center: the level does not advance.", this);
    // Cleared even when the data center is missing, so the next back tap does not try to advance
    // again.
    isNextLevel = false;
  } else if (isDataChanged) {
    if (LoadingScreenController* loading = loadingScreenController.get()) {
      // The same object is passed to both calls, so the release matches the lock just taken.
      loading->Lock(garage);
      loading->Unlock(garage);
    } else {
      Log::Error("garage_controller '" + name() + "' has no loading screen to cover the changed race objects.", this);
    }
  }
  isDataChanged = false;
}

void garage_controller::onDataChanged() {
  engine::SceneObject* garage = wrapper.get();
  // activeInHierarchy is also false when a parent of the wrapper is inactive, so a change pushed
  // then leaves no mark.
  if (garage && garage->activeInHierarchy()) isDataChanged = true;
}

void garage_controller::Bind(engine::TypeBuilder<garage_controller>& t) {
  t.Field("obj_to_show", &garage_controller::obj_to_show);
  t.Event("onGarageEnable", &garage_controller::onGarageEnable);
  t.Event("onGarageDisable", &garage_controller::onGarageDisable);
  t.Field("loadingScreenController", &garage_controller::loadingScreenController);
  t.Field("raceDataCenter", &garage_controller::raceDataCenter);
  t.Field("isNextLevel", &garage_controller::isNextLevel);
  t.Field("isDataChanged", &garage_controller::isDataChanged);
  t.Field("wrapper", &garage_controller::wrapper);
  t.Method("onBackClick", &garage_controller::onBackClick);
  t.Method("onDataChanged", &garage_controller::onDataChanged);
}

SKATE_REGISTER_TYPE(garage_controller)

}  // namespace skate
