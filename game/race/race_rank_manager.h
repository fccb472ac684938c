#pragma once
// The race's live ranking. At its first frame it takes the active racers on its own object and
// below (in hierarchy order), replacing any registered before; racers register and unregister
// themselves later through their events. About ten times a second (on the first frame at or after
// each updateInterval, the excess dropped) it ranks them: a racer whose finish has started keeps the
// rank it finished with; the racers still on the track are ordered by progress, furthest first
// (equal progress in no fixed order), and take the remaining ranks from the best one free. The list
// is left in rank order, index 0 = rank 1: the result rows read it.
//
// The manager does not own the racers; one destroyed while still listed is dropped at the next pass.
// Logs under "RegisterRacer" / "UnregisterRacer".

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/race/racer.h"

namespace skate {

class RaceRankManager : public engine::Behaviour {
  SKATE_TYPE(RaceRankManager, engine::Behaviour)

 public:
  std::vector<engine::Ref<Racer>> racers;  // refers to the racers; index 0 = rank 1 after each pass
  float updateInterval = 0.1f;             // seconds between two ranking passes

  void RegisterRacer(Racer* r);
  void UnregisterRacer(Racer* r);
  void clearRaces() { racers.clear(); }
  // One ranking pass (the frame loop runs it every updateInterval).
  void UpdateRanks();

  static void Bind(engine::TypeBuilder<RaceRankManager>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float timer = 0;  // seconds since the last pass
  // Scratch of the pass, kept to reuse its memory.
  std::vector<Racer*> finished_;
  std::vector<Racer*> running_;
  std::vector<int> taken_;  // the ranks held by finishers, sorted
};

}  // namespace skate
