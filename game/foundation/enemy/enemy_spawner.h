#pragma once
// Placeholder of an enemy spawner: no fields and nothing to do yet.

#include "engine/core/behaviour.h"

namespace skate {

class EnemySpawner : public engine::Behaviour {
  SKATE_TYPE(EnemySpawner, engine::Behaviour)
};

}  // namespace skate
