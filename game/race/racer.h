#pragma once
// A racer's progress and live rank. So far it carries the name and rank that the race data center's
// result rows read; sampling the progress and showing the rank belong to the live ranking.

#include <string>

#include "engine/core/behaviour.h"

namespace skate {

class Racer : public engine::Behaviour {
  SKATE_TYPE(Racer, engine::Behaviour)

 public:
  float GetProgress() const { return t; }
  int GetRank() const { return rank; }
  const std::string& GetName() const { return name; }
  void updateT(float _t) { t = _t; }

  static void Bind(engine::TypeBuilder<Racer>& t);

 private:
  float t = 0;       // race progress along the merged track
  std::string name;  // the parent object's name; the player's racer is "Player"
  int rank = 1;      // 1 = leading
};

}  // namespace skate
