#include "game/race/race_rank_manager.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/race/race_progress.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {

// Furthest first; made once and used by every pass.
constexpr auto kFurthestFirst = [](const Racer* a, const Racer* b) {
  return ProgressAhead(a->GetProgress(), b->GetProgress());
};
constexpr auto kByRank = [](const Racer* a, const Racer* b) { return a->GetRank() < b->GetRank(); };

}  // namespace

void RaceRankManager::OnStart() {
  racers.clear();
  for (Racer* r : sceneObject().GetComponentsInChildren<Racer>()) racers.emplace_back(r);
}

void RaceRankManager::OnUpdate() {
  timer += engine::Time::deltaTime();
  if (timer < updateInterval) return;
  timer = 0;  // the excess is dropped, not carried over
  UpdateRanks();
}

void RaceRankManager::UpdateRanks() {
  finished_.clear();
  running_.clear();
  for (const engine::Ref<Racer>& ref : racers) {
    Racer* r = ref.get();
    if (!r) continue;  // destroyed while listed
    (r->HasFinished() ? finished_ : running_).push_back(r);
  }
  if (finished_.empty() && running_.empty()) {
    racers.clear();
    return;
  }
  // Finishers keep the rank they finished with. Two can hold the same one only when both finished
  // before the first pass (every racer starts at rank 1): the later in the list is ranked anew.
  std::stable_sort(finished_.begin(), finished_.end(), kByRank);
  taken_.clear();
  for (size_t i = 0; i < finished_.size();) {
    const int held = finished_[i]->GetRank();
    if (!taken_.empty() && taken_.back() == held) {
      running_.push_back(finished_[i]);
      finished_.erase(finished_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    taken_.push_back(held);
    ++i;
  }
  std::sort(running_.begin(), running_.end(), kFurthestFirst);
  // The rest take the free ranks, best first.
  size_t nextTaken = 0;
  int rank = 1;
  for (Racer* r : running_) {
    while (nextTaken < taken_.size() && taken_[nextTaken] <= rank) {
      if (taken_[nextTaken] == rank) ++rank;
      ++nextTaken;
    }
    r->updateRank(rank++);
  }
  // Back into one list in rank order.
  racers.clear();
  size_t f = 0, s = 0;
  while (f < finished_.size() || s < running_.size()) {
    const bool takeFinisher =
        s == running_.size() || (f < finished_.size() && finished_[f]->GetRank() < running_[s]->GetRank());
    racers.emplace_back(takeFinisher ? finished_[f++] : running_[s++]);
  }
}

void RaceRankManager::RegisterRacer(Racer* r) {
  if (!r) return;
  if (std::find(racers.begin(), racers.end(), r) != racers.end()) return;
  engine::Log::Info("RegisterRacer" + ShownName(r->RacerObjectName()), this);
  racers.emplace_back(r);
}

void RaceRankManager::UnregisterRacer(Racer* r) {
  if (!r) return;
  engine::Log::Info("UnregisterRacer" + ShownName(r->RacerObjectName()), this);
  auto it = std::find(racers.begin(), racers.end(), r);
  if (it != racers.end()) racers.erase(it);
}

void RaceRankManager::Bind(engine::TypeBuilder<RaceRankManager>& t) {
  t.Field("racers", &RaceRankManager::racers);
  t.Field("updateInterval", &RaceRankManager::updateInterval);
  t.Field("timer", &RaceRankManager::timer).Private();
  t.Method("RegisterRacer", &RaceRankManager::RegisterRacer, {"r"});
  t.Method("UnregisterRacer", &RaceRankManager::UnregisterRacer, {"r"});
  t.Method("clearRaces", &RaceRankManager::clearRaces);
}

SKATE_REGISTER_TYPE(RaceRankManager)

}  // namespace skate
