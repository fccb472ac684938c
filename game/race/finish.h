#pragma once
// A racer's finish, run once: its trigger zone goes quiet, any slowdown is lifted (a running boost
// decays on), it gets a coasting speed of 25 to 28 and a stop command, so that it rolls to a halt
// along its lane, its AI pacing stops, and the rank is reported: onPlayerStartFinish, then the
// high-rank event with the rank (1 to 5) or the low-rank event with 10 minus the rank (6 and worse).
// FinishRace reports the same rank again on the second pair of events. The rank is the live one the
// racer's Racer writes in at every ranking pass, so it is the rank of the last pass before the line.
//
// Without a mover nothing happens; without a trigger zone the rest still runs (warned once).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/wired_event.h"
#include "game/race/reference_warnings.h"

class ZIVOMoveWithAccelerationRB;
class ZIVOTriggerZone;

namespace skate {

class RacerFeelingController;

class Finish : public engine::Behaviour {
  SKATE_TYPE(Finish, engine::Behaviour)

 public:
  int rank = 1;  // the racer's current rank, written by its Racer
  engine::Ref<ZIVOMoveWithAccelerationRB> mover;              // the racer's mover
  engine::Ref<RacerFeelingController> racerFeelingController;  // the AI pacing; empty on the player
  engine::Ref<ZIVOTriggerZone> triggerZone;                    // the racer's zone, switched off at the finish

  engine::WiredEvent<> onPlayerStartFinish;     // the finish starts, before the rank event
  engine::Callback<int> onPlayerStartFinishHighRank;  // the rank, 1 to 5
  engine::Callback<int> onPlayerStartFinishLowRank;   // 10 minus the rank, for 6 and worse
  engine::Callback<int> onPlayerFinish;               // FinishRace: the rank, 1 to 5
  engine::Callback<int> onPlayerFinishLowRank;        // FinishRace: 10 minus the rank

  void StartFinish();
  void FinishRace();
  bool IsFinished() const { return isFinished; }

  static void Bind(engine::TypeBuilder<Finish>& t);

 private:
  bool isFinished = false;  // set once by StartFinish, never cleared
  ReferenceWarnings warnings_;
};

}  // namespace skate
