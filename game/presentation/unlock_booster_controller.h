#pragma once
// Marks the booster-unlock notice in the scene; it has no fields and no behaviour of its own.

#include "engine/core/behaviour.h"

namespace skate {

class unlock_booster_controller : public engine::Behaviour {
  SKATE_TYPE(unlock_booster_controller, engine::Behaviour)
};

}  // namespace skate
