/*
 * Draws from one seeded generator, so the order of calls decides the values.
 */
#include "game/race/demos/pavo/puzzle_random.h"

#include <fmt/format.h>

namespace skate {

int PuzzleRandom::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive)
    throw InvalidRange(fmt::format("no value to draw from {} up to {}", minInclusive, maxExclusive));
  return random_.Range(minInclusive, maxExclusive);
}

// Dividing by 2^32 keeps the largest draw below 1.
double PuzzleRandom::NextDouble() { return static_cast<double>(random_.NextUInt()) / 4294967296.0; }

}  // namespace skate
