#pragma once
// Placeholder of an enemy's behaviour: no fields and nothing to do yet.

#include "engine/core/behaviour.h"

namespace skate {

class EnemyAI : public engine::Behaviour {
  SKATE_TYPE(EnemyAI, engine::Behaviour)
};

}  // namespace skate
