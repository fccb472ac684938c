#pragma once
// The authored garage layer in a scene as the main scene places it: beside a race data center of the
// authored boards and characters and the authored loading screen, with the screens' requests, pushes
// and the garage's data-change events routed as the scene routes them.

#include "game/presentation/garage/garage_controller.h"
#include "game/presentation/loading/loading_screen_controller.h"
#include "game/race/race_data_center.h"
#include "tests/game/presentation/garage/garage_test.h"

namespace skate::testing {

class GarageSceneTest : public GarageTest {
 protected:
  // Places the data center, the loading screen and the layer and routes them; no frame is run.
  void Place();
  // Runs until the loading screen of the start-up has gone (3 s).
  void PastStartUp() { Seconds(3); }
  // Opens the garage as the upgrade button does and runs a frame.
  void OpenGarage();

  garage_controller& garage() { return Get<garage_controller>("Garage"); }
  bool LoadingShown() const { return loading->targetObject->activeSelf(); }

  RaceDataCenter* dc = nullptr;
  LoadingScreenController* loading = nullptr;
};

}  // namespace skate::testing
