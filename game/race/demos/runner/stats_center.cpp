/*
 * Draws a random velocity for each requester and passes it on with the shared target by calling
 * the requester's UpdateStats. The draw is also kept in npcVelocity, which the next request
 * overwrites.
 */
#include "game/race/demos/runner/stats_center.h"

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void StatsCenter::UpdateNPC(IUpdateStats* obj) {
  if (!obj) return;
  engine::Random& random = engine::Random::Shared();
  // In each range x is the minimum and y the maximum; the default (0, 0) for y keeps the velocity
  // level.
  const float x = random.Range(npcVelocityRangeX.x, npcVelocityRangeX.y);
  const float y = random.Range(npcVelocityRangeY.x, npcVelocityRangeY.y);
  const float z = random.Range(npcVelocityRangeZ.x, npcVelocityRangeZ.y);
  npcVelocity = engine::Vec3(x, y, z);
  obj->UpdateStats(engine::MakeArgs({engine::Value(npcVelocity), engine::Value(npcTarget)}));
}

void StatsCenter::Bind(engine::TypeBuilder<StatsCenter>& t) {
  t.Field("npcVelocityRangeX", &Self::npcVelocityRangeX).Header("NPC Stats");
  t.Field("npcVelocityRangeY", &Self::npcVelocityRangeY);
  t.Field("npcVelocityRangeZ", &Self::npcVelocityRangeZ);
  t.Field("npcVelocity", &Self::npcVelocity).Attr("HideInInspector");
  t.Field("npcTarget", &Self::npcTarget);
  t.Method("UpdateNPC", &Self::UpdateNPC, {"obj"});
}

SKATE_REGISTER_TYPE(StatsCenter)

}  // namespace skate
