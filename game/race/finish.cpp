/*
 * Ends a racer's run in two steps that share isFinished: StartFinish slows the racer and reports
 * its rank, and FinishRace, which does nothing before that, reports on a second pair of events.
 * Both split the rank the same way between a high-rank and a low-rank event.
 */
#include "game/race/finish.h"

#include "engine/core/random.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_trigger_zone.h"
#include "game/race/racer_feeling_controller.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {
constexpr float kCoastSpeedMin = 25;  // stat units: the speed a finisher rolls out from...
constexpr float kCoastSpeedMax = 28;  // ...drawn up to this
constexpr int kLowestHighRank = 5;    // ranks 1 to 5 take the high-rank events
constexpr int kLowRankBase = 10;      // the low-rank events carry this minus the rank
}  // namespace

void Finish::StartFinish() {
  ZIVOMoveWithAccelerationRB* m = mover.get();
  // The flag makes later calls do nothing, so the speed draw and the start events happen once.
  if (!m || isFinished) return;
  if (warnings_.Present(triggerZone, 0, "[Finish] ", ShownName(name()), "triggerZone", "no zone is switched off",
                        this))
    triggerZone->isActive = false;
  // Set before the events go out, so a listener that calls FinishRace gets its report and one that
  // calls StartFinish again is ignored.
  isFinished = true;
  engine::Log::Info("[" + ShownName(name()) + "] Dừng di chuyển nhân vật hoàn thành.", this);
  m->BoostSpeed(0);  // lifts a slowdown; a running boost decays on
  // The coasting speed is set before the stop command, so the racer rolls out from it whatever its
  // speed at the line.
  m->forceSpeed(engine::Random::Shared().Range(kCoastSpeedMin, kCoastSpeedMax));
  m->StopMove();
  if (RacerFeelingController* pacing = racerFeelingController.get()) pacing->setEnabled(false);
  onPlayerStartFinish.Invoke();
  // Rank 3 raises the high-rank event with 3; rank 7 raises the low-rank event with 3 as well.
  // From rank 10 on the low-rank value is zero or negative.
  if (rank <= kLowestHighRank)
    onPlayerStartFinishHighRank.Raise(rank);
  else
    onPlayerStartFinishLowRank.Raise(kLowRankBase - rank);
}

void Finish::FinishRace() {
  if (!isFinished) return;
  // The rank is read afresh, so this report follows any write to the field since StartFinish.
  // There is no guard against repeats: each call raises the event again.
  if (rank <= kLowestHighRank)
    onPlayerFinish.Raise(rank);
  else
    onPlayerFinishLowRank.Raise(kLowRankBase - rank);
}

void Finish::Bind(engine::TypeBuilder<Finish>& t) {
  t.Field("rank", &Finish::rank);
  t.Field("mover", &Finish::mover);
  t.Field("racerFeelingController", &Finish::racerFeelingController);
  t.Field("onPlayerStartFinish", &Finish::onPlayerStartFinish);
  t.Event("onPlayerStartFinishHighRank", &Finish::onPlayerStartFinishHighRank);
  t.Event("onPlayerStartFinishLowRank", &Finish::onPlayerStartFinishLowRank);
  t.Event("onPlayerFinish", &Finish::onPlayerFinish);
  t.Event("onPlayerFinishLowRank", &Finish::onPlayerFinishLowRank);
  t.Field("isFinished", &Finish::isFinished).Private();
  t.Field("triggerZone", &Finish::triggerZone);
  t.Method("StartFinish", &Finish::StartFinish);
  t.Method("FinishRace", &Finish::FinishRace);
  t.Property("IsFinished", &Finish::IsFinished);
}

SKATE_REGISTER_TYPE(Finish)

}  // namespace skate
