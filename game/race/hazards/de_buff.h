#pragma once
// Marks an obstacle with how much a racer that hits it is slowed: the racer's obstacle detector
// lowers the mover's speed multiplier by percent / 100 (100 takes a whole 1.0 off, which halts a
// racer at cruising speed until a boost, the boost decay or the finish lifts it again).

#include "engine/core/component.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class DeBuff : public engine::Component {
  SKATE_TYPE(DeBuff, engine::Component)

 public:
  float percent = 100;  // percent of the speed multiplier taken off per hit; hits add up

  static void Bind(engine::TypeBuilder<DeBuff>& t);
};

}  // namespace skate
