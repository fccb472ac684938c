#pragma once
// A character of the runner demo, taken from a pool. One frame after every enable it asks for its
// stats (a velocity and a target) by raising its request with itself; the scene carries the request
// to the stats centre, whose answer sets its mover's velocity and target.

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"
#include "game/foundation/global_speed/moveable_object.h"
#include "game/foundation/pool/i_pool_init.h"
#include "game/foundation/data_controller/i_update_stats.h"

namespace skate {

class NPC_Init : public engine::Behaviour, public IPoolInit, public IUpdateStats {
  SKATE_TYPE(NPC_Init, engine::Behaviour)

 public:
  engine::Ref<MoveableObject> moveableObject;
  bool isUpdateStats = false;  // stats have arrived
  engine::Callback<IUpdateStats*> onRequestUpdateStats;  // registered as requestUpdateStats

  DisplayLayer Layer() const override { return layer; }
  void SetLayer(DisplayLayer l) override { layer = l; }
  void Init(const engine::ValueArray& args) override { (void)args; }

  engine::Callback<IUpdateStats*>& requestUpdateStats() override { return onRequestUpdateStats; }
  // A 3D vector first becomes the mover's velocity, a transform second its target; values of other
  // kinds are left alone.
  void UpdateStats(const engine::ValueArray& args) override;

  // Places and shows the character: position (3D vector), uniform scale (number), and with five
  // values the mover's velocity as direction (3D vector) times speed (number) and its target.
  void OnInit(const engine::ValueArray& args);

  static void Bind(engine::TypeBuilder<NPC_Init>& t);

 protected:
  void OnEnable() override;

 private:
  engine::Routine RequestStatsNextFrame();

  DisplayLayer layer = DisplayLayer::MainObject;
};

}  // namespace skate
