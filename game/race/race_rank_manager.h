#pragma once
// The race's ranking. So far it carries the racer list that the race data center's result rows read
// (in rank order after each ranking pass); registering and sorting belong to the live ranking.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/race/racer.h"

namespace skate {

class RaceRankManager : public engine::Behaviour {
  SKATE_TYPE(RaceRankManager, engine::Behaviour)

 public:
  std::vector<engine::Ref<Racer>> racers;  // refers to the racers; index 0 = rank 1
  float updateInterval = 0.1f;             // seconds between two ranking passes

  static void Bind(engine::TypeBuilder<RaceRankManager>& t);

 private:
  float timer = 0;  // seconds since the last pass
};

}  // namespace skate
