#pragma once
// A placeholder that demo scenes carry where a level generator would stand; it does nothing.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class LevelGenerator : public engine::Behaviour {
  SKATE_TYPE(LevelGenerator, engine::Behaviour)
};

}  // namespace skate
