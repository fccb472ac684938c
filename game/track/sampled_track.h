#pragma once
// One spline of the merged track sampled densely at equal steps of t (so at equal distances: t is
// uniform by length). Built once per merge and then only read, by every racer's follower on every
// fixed step, so it is kept compact: positions, tangents and up vectors as flat float arrays in the
// merged container's frame, and per sample a small index into a snapshot of the road settings
// taken when it was built. A sample's t is not stored: it is clamp(i * stepT, 0, 1) by construction.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/track/track_records.h"

namespace skate {

class SampledTrack {
 public:
  // Samples that lie in no range of the merger carry these settings: radius 0, no limit, no undead,
  // road type 0.
  static constexpr uint16_t kNoSegment = 0xFFFF;
  // Ranges beyond this many are not kept (the index of each sample is 16 bits wide).
  static constexpr size_t kMaxSegments = kNoSegment;
  // Roads whose surfaces lie within this height of the nearest one count as the same layer (metres;
  // well below the clearance of an overpass).
  static constexpr float kSameLayerHeight = 2.0f;

  // Starts an empty track of `capacity` samples, t apart by `stepT` and `spacing` apart in the
  // track's frame, with the road settings of `segments` (those beyond kMaxSegments are dropped).
  void Reset(int splineIndex, float stepT, float spacing, size_t capacity, const std::vector<SegmentRadius>& segments);
  void Clear();
  // Appends a sample; segment is an index into the ranges given to Reset, or kNoSegment.
  void Add(const engine::Vec3& position, const engine::Vec3& tangent, const engine::Vec3& up, uint16_t segment);

  size_t size() const { return segment_.size(); }
  bool empty() const { return segment_.empty(); }
  int splineIndex() const { return splineIndex_; }
  float stepT() const { return stepT_; }
  float T(size_t i) const;
  engine::Vec3 Position(size_t i) const { return {position_[3 * i], position_[3 * i + 1], position_[3 * i + 2]}; }
  engine::Vec3 Tangent(size_t i) const { return {tangent_[3 * i], tangent_[3 * i + 1], tangent_[3 * i + 2]}; }
  engine::Vec3 Up(size_t i) const { return {up_[3 * i], up_[3 * i + 1], up_[3 * i + 2]}; }
  float Radius(size_t i) const { return Settings(i).radius; }
  // The whole sample as the shared record.
  CachedSplinePoint Point(size_t i) const;
  // Heap bytes held by the samples and their settings.
  size_t MemoryBytes() const;

  // --- look-ups (none allocates) ---
  // The sample whose t is nearest to t (clamped to [0, 1]) by bisection; -1 when empty.
  int NearestIndexToT(float t) const;
  // From clamp(lastIndex, 0, size - 1) forward, every `stride`-th sample up to `reach` samples ahead:
  // the one nearest to worldPos (positions carried by toWorld); the first wins ties, so the index
  // never moves back. -1 when empty.
  int ScanForward(const engine::Mat4& toWorld, const engine::Vec3& worldPos, int lastIndex, int stride,
                  int reach) const;
  // Every sample: the one nearest to worldPos (the first wins ties); -1 when empty.
  int NearestToPoint(const engine::Mat4& toWorld, const engine::Vec3& worldPos, float* sqrDistance = nullptr) const;
  // The road under or over a point (both in this track's frame, `up` the world's up there): of the
  // stretches of track whose width, seen along `up`, covers the point (with `slack` metres to
  // spare), the one whose road surface lies nearest to the point along its own up vector. Under an
  // overpass that is the road the racer is on, not the one above it. `stride` is the coarse step of
  // the scan. Of stretches on about the same layer (kSameLayerHeight), the one whose centre line is
  // nearest across. -1 when no stretch covers the point.
  int RoadUnderOrOver(const engine::Vec3& point, const engine::Vec3& up, int stride, float slack) const;

 private:
  const SegmentRadius& Settings(size_t i) const {
    uint16_t s = segment_[i];
    return s == kNoSegment ? kOutside : segments_[s];
  }
  // Squared distance of sample i from the line through `point` along the unit vector `up`.
  float SqrDistanceAcross(size_t i, const engine::Vec3& point, const engine::Vec3& up) const;

  static const SegmentRadius kOutside;

  int splineIndex_ = 0;
  float stepT_ = 0.0f;
  float spacing_ = 0.0f;  // distance between neighbouring samples
  std::vector<float> position_;  // x, y, z per sample
  std::vector<float> tangent_;
  std::vector<float> up_;
  std::vector<uint16_t> segment_;
  std::vector<SegmentRadius> segments_;  // the merger's ranges when the track was built
};

}  // namespace skate
