#pragma once
// Ordering of race progress. Progress is a float read from the track and grown by the finish bonus;
// a value that is not a number (a broken track sample) sorts behind every real one instead of
// breaking the sort's ordering.

#include <cmath>
#include <limits>

namespace skate {

// The progress as a sort key: NaN becomes the lowest value.
inline float ProgressKey(float t) { return std::isnan(t) ? -std::numeric_limits<float>::infinity() : t; }

// True when progress a lies strictly ahead of progress b.
inline bool ProgressAhead(float a, float b) { return ProgressKey(a) > ProgressKey(b); }

}  // namespace skate
