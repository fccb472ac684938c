#pragma once
// A placeholder that demo scenes carry where a player controller would stand; it does nothing.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class PlayerController : public engine::Behaviour {
  SKATE_TYPE(PlayerController, engine::Behaviour)
};

}  // namespace skate
