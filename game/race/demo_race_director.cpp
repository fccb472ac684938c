#include "game/race/demo_race_director.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_player_driver.h"
#include "game/race/finish.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

void DemoRaceDirector::OnStart() {
  GatherRacers();
  StartRoutine(Countdown());
}

void DemoRaceDirector::GatherRacers() {
  racers_.clear();
  for (SplineTripProcessor* follower : engine::World::Current().FindObjectsOfType<SplineTripProcessor>()) {
    auto* mover = follower->GetComponent<ZIVOMoveWithAccelerationRB>();
    if (!mover) continue;
    Racer r;
    r.mover = mover;
    r.follower = follower;
    r.finish = follower->sceneObject().GetComponentInChildren<Finish>();
    r.isPlayer = follower->GetComponent<SimpleAIAvoid>() == nullptr;
    racers_.push_back(r);
  }
  if (racers_.empty()) engine::Log::Warning("[DemoRace] No racers (a racer mover with a track follower) in the scene", this);
  engine::Log::Info(fmt::format("[DemoRace] {} racers; the race starts in {:.1f} s", racers_.size(), countdownSeconds),
                    this);
}

engine::Routine DemoRaceDirector::Countdown() {
  if (countdownSeconds > 0) co_await engine::Seconds(countdownSeconds);
  StartRace();
}

void DemoRaceDirector::StartRace() {
  started_ = true;
  startTime_ = engine::Time::timeAsDouble();
  for (Racer& r : racers_) {
    ZIVOMoveWithAccelerationRB* mover = r.mover.get();
    if (!mover) continue;
    mover->isPause = false;
    mover->StartMove();
  }
  engine::Log::Info("[DemoRace] GO!", this);
  onRaceStarted.Raise();
}

void DemoRaceDirector::OnFixedStep() {
  if (!started_) return;
  for (Racer& r : racers_) {
    if (r.finished) continue;
    // A finish started elsewhere (the level's finish zone) ends the racer's race here and now: left
    // racing, its driver's next move would lift the finish's stop and ride it off the track's end.
    const Finish* finish = r.finish.get();
    const SplineTripProcessor* follower = r.follower.get();
    const bool atTheLine = follower && follower->IsDataValid() && follower->GetCachedNearestT() >= finishT;
    if (atTheLine || (finish && finish->IsFinished())) FinishRacer(r);
  }
}

void DemoRaceDirector::FinishRacer(Racer& r) {
  r.finished = true;
  r.finishPlace = ++finishedCount_;
  r.finishTime = engine::Time::timeAsDouble() - startTime_;
  ZIVOMoveWithAccelerationRB* mover = r.mover.get();
  if (!mover) return;
  engine::SceneObject& racer = mover->sceneObject();
  // Nothing may steer the racer again: the stop command holds only while no move input arrives.
  if (auto* ai = racer.GetComponent<SimpleAIAvoid>()) ai->setEnabled(false);
  for (DemoPlayerDriver* driver : engine::World::Current().FindObjectsOfType<DemoPlayerDriver>())
    if (driver->mover.get() == mover) driver->setEnabled(false);
  // A racer with its own finish runs it: the same roll-out, and its pacing stops and its rank is
  // reported. The director's own is for racers without one.
  if (Finish* finish = r.finish.get()) {
    finish->StartFinish();  // once only: nothing more when it has started already
  } else {
    mover->BoostSpeed(0);  // lifts a slow-down; a running boost decays on its own
    mover->forceSpeed(engine::Random::Shared().Range(finishSpeedMin, finishSpeedMax));
    mover->StopMove();
  }
  engine::Log::Info(fmt::format("[DemoRace] {} finished {} in {:.2f} s", racer.name(), r.finishPlace, r.finishTime),
                    this);
  onRacerFinished.Raise(r.finishPlace);
}

bool DemoRaceDirector::allFinished() const {
  return !racers_.empty() && finishedCount_ == static_cast<int>(racers_.size());
}

double DemoRaceDirector::raceTime() const { return started_ ? engine::Time::timeAsDouble() - startTime_ : 0.0; }

std::vector<const DemoRaceDirector::Racer*> DemoRaceDirector::Standings() const {
  std::vector<const Racer*> order;
  for (const Racer& r : racers_) order.push_back(&r);
  auto progress = [](const Racer* r) {
    const SplineTripProcessor* f = r->follower.get();
    return f ? f->GetCachedNearestT() : -1.0f;
  };
  std::stable_sort(order.begin(), order.end(), [&](const Racer* a, const Racer* b) {
    if (a->finished != b->finished) return a->finished;
    if (a->finished) return a->finishPlace < b->finishPlace;
    return progress(a) > progress(b);
  });
  return order;
}

void DemoRaceDirector::Bind(engine::TypeBuilder<DemoRaceDirector>& t) {
  t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(kExecutionOrder));
  t.Field("countdownSeconds", &DemoRaceDirector::countdownSeconds);
  t.Field("finishT", &DemoRaceDirector::finishT).Range(0.0f, 1.0f);
  t.Field("finishSpeedMin", &DemoRaceDirector::finishSpeedMin);
  t.Field("finishSpeedMax", &DemoRaceDirector::finishSpeedMax);
  t.Event("onRaceStarted", &DemoRaceDirector::onRaceStarted);
  t.Event("onRacerFinished", &DemoRaceDirector::onRacerFinished);
}

SKATE_REGISTER_TYPE(DemoRaceDirector)

}  // namespace skate
