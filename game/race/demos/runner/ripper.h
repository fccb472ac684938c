#pragma once
// The end of the runner demo's lane: whatever enters its trigger zone is destroyed.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class Ripper : public engine::Behaviour {
  SKATE_TYPE(Ripper, engine::Behaviour)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace skate
