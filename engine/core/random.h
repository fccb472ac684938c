#pragma once
// Seedable random numbers with our own range mapping over a fixed generator (xoshiro128**), so one
// seed gives one run on every build and platform. Random::Shared() is the game-wide generator; code
// that must not disturb it keeps its own Random.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0x5EEDu);

  void InitState(uint32_t seed);
  uint32_t NextUInt();
  // [0, 1], both ends included.
  float value();
  // [min, max], both ends included (the order of min and max does not matter).
  float Range(float min, float max);
  // [min, max): max excluded; min when max <= min.
  int Range(int min, int maxExclusive);
  Vec2 insideUnitCircle();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Quat rotation();

  // The shared generator used by game code (seeded by the app's --seed).
  static Random& Shared();

 private:
  uint32_t s_[4];
};

}  // namespace engine
