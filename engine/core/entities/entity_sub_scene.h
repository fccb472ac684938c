#pragma once
// SAMPLE FACILITY (see entity_manager.h). Holds authoring objects as its children: when it is
// created it bakes them into the world's entity world and switches them off, so that the authoring
// objects themselves never run.

#include "engine/core/behaviour.h"

namespace engine::entities {

class EntitySubScene : public Behaviour {
  SKATE_TYPE(EntitySubScene, Behaviour)

 protected:
  void OnCreate() override;
};

}  // namespace engine::entities
