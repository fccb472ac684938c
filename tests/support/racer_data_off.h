#pragma once
// For tests that drive a racer's mover alone on a racer made from the racer templates: switches off
// the racer's player-data component, which would otherwise write its record's board stats and pause
// flag into the mover at its first frame and at every enable. What it wrote when the racer was
// created (the template's own values) stays.

#include "engine/core/scene_object.h"

namespace skate::testing {

void SwitchOffRacerData(engine::SceneObject& racer);

}  // namespace skate::testing
