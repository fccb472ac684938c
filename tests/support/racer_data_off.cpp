/*
 * Disables the player-data component found in the racer's hierarchy, or does nothing when there is
 * none.
 */
#include "tests/support/racer_data_off.h"

#include "game/presentation/player_data_controller.h"

namespace skate::testing {

void SwitchOffRacerData(engine::SceneObject& racer) {
  if (auto* data = racer.GetComponentInChildren<player_data_controller>(true)) data->setEnabled(false);
}

}  // namespace skate::testing
