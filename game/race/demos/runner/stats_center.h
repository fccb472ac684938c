#pragma once
// Answers the runner demo's stat requests: each requester gets a velocity drawn within the three
// ranges and the shared target.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/data_controller/i_update_stats.h"

namespace skate {

class StatsCenter : public engine::Behaviour {
  SKATE_TYPE(StatsCenter, engine::Behaviour)

 public:
  // NPC Stats: (minimum, maximum) of each velocity component, both ends included.
  engine::Vec2 npcVelocityRangeX{-1, 1};
  engine::Vec2 npcVelocityRangeY{0, 0};
  engine::Vec2 npcVelocityRangeZ{0.5f, 2};
  engine::Vec3 npcVelocity{0.0f};  // the last velocity drawn
  engine::Ref<engine::Transform> npcTarget;

  // Draws x, y and z in that order and hands the requester (velocity, target); nothing for none.
  void UpdateNPC(IUpdateStats* obj);

  static void Bind(engine::TypeBuilder<StatsCenter>& t);

 protected:
  void OnCreate() override { npcVelocity = engine::Vec3(0.0f); }
};

}  // namespace skate
