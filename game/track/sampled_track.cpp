/*
 * Stores one spline's samples in parallel flat arrays and answers nearest-sample questions about
 * them. Reset empties the arrays, reserves room and copies the road settings; Add then appends
 * samples in order of t, because a sample's t is derived from its index. The look-ups compare
 * different things: t by bisection, world distance by a forward or a full scan, and distance
 * across an up vector by a coarse scan that is refined afterwards. They return an index, or -1
 * when there is no match.
 */
#include "game/track/sampled_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skate {

using engine::Mat4;
using engine::Vec3;

const SegmentRadius SampledTrack::kOutside{};

void SampledTrack::Reset(int splineIndex, float stepT, float spacing, size_t capacity,
                         const std::vector<SegmentRadius>& segments) {
  Clear();
  splineIndex_ = splineIndex;
  stepT_ = stepT;
  spacing_ = spacing;
  // Three floats per sample, so 100 samples reserve 300 floats in each of these arrays and 100
  // entries in segment_.
  position_.reserve(3 * capacity);
  tangent_.reserve(3 * capacity);
  up_.reserve(3 * capacity);
  segment_.reserve(capacity);
  segments_.assign(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(std::min(segments.size(), kMaxSegments)));
}

void SampledTrack::Clear() {
  // Swapped out rather than cleared, so that a smaller rebuild gives the memory back.
  std::vector<float>().swap(position_);
  std::vector<float>().swap(tangent_);
  std::vector<float>().swap(up_);
  std::vector<uint16_t>().swap(segment_);
  // Cleared, not swapped, so its capacity stays and MemoryBytes goes on counting it.
  segments_.clear();
}

void SampledTrack::Add(const Vec3& position, const Vec3& tangent, const Vec3& up, uint16_t segment) {
  position_.insert(position_.end(), {position.x, position.y, position.z});
  tangent_.insert(tangent_.end(), {tangent.x, tangent.y, tangent.z});
  up_.insert(up_.end(), {up.x, up.y, up.z});
  // An index past the stored ranges, including one cut off by kMaxSegments, becomes kNoSegment, so
  // Settings never reads beyond segments_. This is why Reset has to fill segments_ before the
  // first Add.
  segment_.push_back(segment < segments_.size() ? segment : kNoSegment);
}

// The clamp absorbs a last step that overshoots: with stepT 0.3, sample 4 gives 1.2 and is
// reported as 1.
float SampledTrack::T(size_t i) const { return std::clamp(static_cast<float>(i) * stepT_, 0.0f, 1.0f); }

CachedSplinePoint SampledTrack::Point(size_t i) const {
  CachedSplinePoint p;
  const SegmentRadius& s = Settings(i);
  p.splineIndex = splineIndex_;
  p.t = T(i);
  p.position = Position(i);
  p.tangent = Tangent(i);
  p.up = Up(i);
  p.radius = s.radius;
  p.enableRadiusLimit = s.enableRadiusLimit;
  p.enableUndead = s.enableUndead;
  p.roadTypeID = s.roadTypeID;
  return p;
}

size_t SampledTrack::MemoryBytes() const {
  return (position_.capacity() + tangent_.capacity() + up_.capacity()) * sizeof(float) +
         segment_.capacity() * sizeof(uint16_t) + segments_.capacity() * sizeof(SegmentRadius);
}

// Bisection works because T never falls as the index grows. With five samples 0.25 apart and t =
// 0.6 it probes sample 2 (0.5, off by 0.1), then sample 3 (0.75, off by 0.15), and returns 2.
int SampledTrack::NearestIndexToT(float t) const {
  if (empty()) return -1;
  t = std::clamp(t, 0.0f, 1.0f);
  int lo = 0, hi = static_cast<int>(size()) - 1, best = 0;
  float bestDiff = std::numeric_limits<float>::infinity();
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    float tm = T(static_cast<size_t>(mid));
    float diff = std::fabs(tm - t);
    if (diff < bestDiff) {
      bestDiff = diff;
      best = mid;
    }
    if (tm == t) return mid;
    if (tm < t)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return best;
}

int SampledTrack::ScanForward(const Mat4& toWorld, const Vec3& worldPos, int lastIndex, int stride, int reach) const {
  if (empty()) return -1;
  const int last = static_cast<int>(size()) - 1;
  const int from = std::clamp(lastIndex, 0, last);
  // A negative reach counts as 0, leaving just the starting sample. From 10 with reach 20 and
  // stride 8 the loop looks at 10, 18 and 26.
  const int to = std::min(from + std::max(reach, 0), last);
  stride = std::max(stride, 1);
  int best = -1;
  float bestSqr = std::numeric_limits<float>::infinity();
  for (int i = from; i <= to; i += stride) {
    Vec3 d = engine::math::TransformPoint(toWorld, Position(static_cast<size_t>(i))) - worldPos;
    float sqr = glm::dot(d, d);
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = i;
    }
  }
  return best;
}

int SampledTrack::NearestToPoint(const Mat4& toWorld, const Vec3& worldPos, float* sqrDistance) const {
  int best = -1;
  float bestSqr = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < size(); ++i) {
    Vec3 d = engine::math::TransformPoint(toWorld, Position(i)) - worldPos;
    float sqr = glm::dot(d, d);
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = static_cast<int>(i);
    }
  }
  // Infinity is written for an empty track, so a caller comparing distances needs no special case.
  if (sqrDistance) *sqrDistance = bestSqr;
  return best;
}

float SampledTrack::SqrDistanceAcross(size_t i, const Vec3& point, const Vec3& up) const {
  Vec3 q = Position(i) - point;
  // Takes away the part of the offset that runs along up, which leaves the sideways part; this is
  // correct only for a unit-length up.
  Vec3 across = q - glm::dot(q, up) * up;
  return glm::dot(across, across);
}

// A coarse pass groups neighbouring samples that might cover the point into stretches, settle
// refines each stretch to its closest sample and tests the real width, and the last pass picks
// among the survivors by height and then by distance across.
int SampledTrack::RoadUnderOrOver(const Vec3& point, const Vec3& up, int stride, float slack) const {
  if (empty()) return -1;
  const size_t n = size();
  const size_t coarse = static_cast<size_t>(std::max(stride, 1));
  // Between two coarse samples the distance across can shrink by at most the way between them.
  const float margin = static_cast<float>(coarse) * spacing_;

  struct Candidate {
    size_t index;
    float height;     // of the point above or below the road surface there
    float acrossSqr;  // squared distance of the centre line from the point, seen along up
  };
  constexpr size_t kMaxCandidates = 32;
  Candidate found[kMaxCandidates];
  size_t count = 0;

  // The finest sample of a stretch around its best coarse sample, kept when the road covers the point.
  auto settle = [&](size_t around) {
    // The test before subtracting keeps the unsigned index from wrapping below 0 near the start.
    size_t lo = around > coarse ? around - coarse : 0, hi = std::min(around + coarse, n - 1);
    size_t j = around;
    float jSqr = SqrDistanceAcross(j, point, up);
    for (size_t k = lo; k <= hi; ++k) {
      float s = SqrDistanceAcross(k, point, up);
      if (s < jSqr) {
        jSqr = s;
        j = k;
      }
    }
    float reach = Radius(j) + slack;
    if (jSqr > reach * reach) return;
    // A sample stored with a zero up vector would give height 0 and look like the nearest layer,
    // so the caller's up stands in.
    Vec3 surfaceUp = engine::math::IsZero(Up(j)) ? up : Up(j);
    Candidate c{j, std::fabs(glm::dot(point - Position(j), surfaceUp)), jSqr};
    if (count < kMaxCandidates) {
      found[count++] = c;
      return;
    }
    // Full: the new one replaces the farthest layer when it is nearer.
    Candidate* worst = std::max_element(found, found + count, [](const Candidate& a, const Candidate& b) {
      return a.height < b.height;
    });
    if (c.height < worst->height) *worst = c;
  };

  bool inStretch = false;
  size_t stretchBest = 0;
  float stretchBestSqr = 0.0f;
  // The min makes the walk end exactly on the last sample whatever the stride: ten samples at
  // stride 4 visit 0, 4, 8 and 9.
  for (size_t i = 0;; i = std::min(i + coarse, n - 1)) {
    float sqr = SqrDistanceAcross(i, point, up);
    float reach = Radius(i) + slack + margin;
    if (sqr <= reach * reach) {
      if (!inStretch || sqr < stretchBestSqr) {
        stretchBest = i;
        stretchBestSqr = sqr;
      }
      inStretch = true;
    } else if (inStretch) {
      settle(stretchBest);
      inStretch = false;
    }
    if (i == n - 1) break;
  }
  // A stretch that runs to the end of the track meets no uncovered sample to close it, so it is
  // settled here.
  if (inStretch) settle(stretchBest);
  if (count == 0) return -1;

  // The nearest layer; of stretches on about the same layer (side by side, as at a hairpin), the
  // one whose centre line is nearest, as a look from straight above would choose.
  float lowest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < count; ++i) lowest = std::min(lowest, found[i].height);
  const Candidate* best = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const Candidate& c = found[i];
    // With the nearest layer 0.3 m from the point, candidates up to 2.3 m stay in and compete on
    // distance across.
    if (c.height > lowest + kSameLayerHeight) continue;
    if (!best || c.acrossSqr < best->acrossSqr) best = &c;
  }
  return static_cast<int>(best->index);
}

}  // namespace skate
