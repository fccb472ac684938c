/*
 * Turns a racer's track position into one progress number by polling, and spreads each rank change
 * to the finish, the label, the icon and subscribers. Progress is pulled by a loop that OnStart
 * launches and OnDestroy stops, while the rank is pushed in through updateRank. The two paths meet
 * at the icon, which needs both the rank and the last seen pause flag, so either path sets it from
 * both.
 */
#include "game/race/racer.h"

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/finish.h"
#include "game/race/shown_name.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

namespace {
// Slots of the references warned about once.
enum Slot { kFinish, kTrip, kMover, kLabel, kIcon };
}  // namespace

// The slot identifies the reference, not the call site, so SampleProgress and updateRank share one
// warning for finish. A new reference needs a slot of its own.
template <class T>
bool Racer::Has(const engine::Ref<T>& ref, int slot, std::string_view field, std::string_view skipped) {
  return warnings_.Present(ref, slot, "[Racer] ", ShownName(RacerObjectName()), field, skipped, this);
}

// The result refers to the scene object's own string. OnStart copies it into name, so GetName does
// not follow a later rename or change of parent.
const std::string& Racer::RacerObjectName() const {
  const engine::SceneObject* parent = sceneObject().parent();
  return parent ? parent->name() : sceneObject().name();
}

bool Racer::HasFinished() const {
  const Finish* f = finish.get();
  return f && f->IsFinished();
}

void Racer::OnStart() {
  // Raised before name is filled in below, so a handler that needs the name has to ask
  // RacerObjectName.
  if (onRacerRegistered.HasSubscribers()) onRacerRegistered.Raise(this);
  if (Has(mover, kMover, "mover", "the rank label does not follow the pause")) lastPauseState = mover->isPause;
  ApplyUIState(!lastPauseState);
  updateCoroutine = StartRoutine(UpdateLoop());
  name = RacerObjectName();
}

void Racer::OnDestroy() {
  if (updateCoroutine) StopRoutine(updateCoroutine);
  updateCoroutine = {};
  if (onRacerUnregistered.HasSubscribers()) onRacerUnregistered.Raise(this);
}

engine::Routine Racer::UpdateLoop() {
  // The first sample is taken before any wait, so progress is current as soon as the loop runs.
  const float interval = updateInterval;  // a later change does not reach a running loop
  for (;;) {
    SampleProgress();
    FollowPauseState();
    co_await engine::Seconds(interval);
  }
}

void Racer::SampleProgress() {
  if (!Has(finish, kFinish, "finish", "the finish bonus is not added")) {
    if (Has(trip, kTrip, "trip (track follower)", "progress is not sampled")) t = trip->GetCachedNearestT();
    return;
  }
  if (finish->IsFinished()) {
    // Earlier finishers also stay ahead of later ones: at 0.25 s per sample the value grows by 4 a
    // second, so finishing two seconds sooner is worth a lead of about 8.
    t = t + 1.0f;
  } else if (Has(trip, kTrip, "trip (track follower)", "progress is not sampled")) {
    t = trip->GetCachedNearestT();
  }
}

void Racer::FollowPauseState() {
  if (!Has(mover, kMover, "mover", "the rank label does not follow the pause")) return;
  if (mover->isPause == lastPauseState) return;
  ApplyUIState(!mover->isPause);
  lastPauseState = mover->isPause;
}

void Racer::ApplyUIState(bool visible) {
  if (Has(rank_txt, kLabel, "rank_txt (rank label)", "the rank is not shown"))
    rank_txt->sceneObject().SetActive(visible);
  if (Has(top_icon, kIcon, "top_icon (leader icon)", "the leader is not marked")) top_icon->SetActive(visible && rank == 1);
}

void Racer::updateRank(int _rank) {
  // Lets the caller pass the rank as often as it likes; onRankChanged fires for real changes only.
  if (_rank == rank) return;
  rank = _rank;
  if (Has(finish, kFinish, "finish", "the finish bonus is not added")) finish->rank = _rank;
  if (Has(rank_txt, kLabel, "rank_txt (rank label)", "the rank is not shown"))
    rank_txt->setText(std::to_string(rank) + " St");
  // Uses the pause flag the loop last saw, so the icon agrees with the label even if the mover has
  // paused since.
  if (Has(top_icon, kIcon, "top_icon (leader icon)", "the leader is not marked"))
    top_icon->SetActive(!lastPauseState && rank == 1);
  // Raised last, so handlers find the finish, label and icon already updated.
  if (onRankChanged.HasSubscribers()) onRankChanged.Raise(rank);
}

void Racer::Bind(engine::TypeBuilder<Racer>& b) {
  b.Field("t", &Racer::t).Private();
  b.Field("name", &Racer::name).Private();
  b.Field("rank", &Racer::rank).Private();
  b.Field("lastPauseState", &Racer::lastPauseState).Private();
  b.Field("finish", &Racer::finish);
  b.Field("trip", &Racer::trip);
  b.Field("mover", &Racer::mover);
  b.Field("rank_txt", &Racer::rank_txt);
  b.Field("top_icon", &Racer::top_icon);
  b.Field("updateInterval", &Racer::updateInterval);
  b.Event("onRankChanged", &Racer::onRankChanged);
  b.Event("onRacerRegistered", &Racer::onRacerRegistered);
  b.Event("onRacerUnregistered", &Racer::onRacerUnregistered);
  b.Method("updateRank", &Racer::updateRank, {"_rank"});
  b.Method("ApplyUIState", &Racer::ApplyUIState, {"visible"});
  b.Method("GetProgress", &Racer::GetProgress);
  b.Method("GetRank", &Racer::GetRank);
  b.Method("GetName", &Racer::GetName);
  b.Method("updateT", &Racer::updateT, {"_t"});
}

SKATE_REGISTER_TYPE(Racer)

}  // namespace skate
