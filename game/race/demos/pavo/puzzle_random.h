#pragma once
// The seeded generator of the traffic-jam puzzles: integer draws from a range and real draws in
// [0, 1), over the engine's fixed generator, so that one seed gives one level on every build. A draw
// from an empty or inverted range means the settings cannot make a level: it throws.

#include <cstdint>
#include <stdexcept>

#include "engine/core/random.h"

namespace skate {

class PuzzleRandom {
 public:
  struct InvalidRange : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  explicit PuzzleRandom(uint32_t seed) : random_(seed) {}

  // A value from minInclusive to maxExclusive - 1.
  int Next(int minInclusive, int maxExclusive);
  // A value in [0, 1).
  double NextDouble();

 private:
  engine::Random random_;
};

}  // namespace skate
