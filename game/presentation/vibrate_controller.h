#pragma once
// The game's haptics facade. So far it carries the switch that silences every preset, which the race
// data center writes from the saved haptic setting; the presets belong to the haptics' own work.

#include "engine/core/behaviour.h"

namespace skate {

class VibrateController : public engine::Behaviour {
  SKATE_TYPE(VibrateController, engine::Behaviour)

 public:
  bool enableVibration = true;  // gate of every preset

  static void Bind(engine::TypeBuilder<VibrateController>& t);
};

}  // namespace skate
