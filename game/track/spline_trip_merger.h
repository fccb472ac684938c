#pragma once
// The trip merger: when its object is created it joins the splines of every road of a trip, in
// driving order, into one open spline in its own spline container; gives every road (or every knot
// range of a segmented road) a range of the merged t with that range's road settings; and samples
// the merged spline densely (about 150 samples per metre) into a compact cache that every racer's
// track follower reads on every fixed step. One merger serves every racer of a level; followers
// only read it. Logs under "[SplineTripMerger] " and "[Merger] ".

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/spline/bezier_knot.h"
#include "game/track/sampled_track.h"
#include "game/track/track_records.h"

namespace engine {
class Spline;
class SplineContainer;
class Transform;
}  // namespace engine

namespace skate {

class SplineTrip;

class SplineTripMerger : public engine::Component {
  SKATE_TYPE(SplineTripMerger, engine::Component)

 public:
  // The merged knots of the segment at the same place in segmentRadii.
  struct SegmentKnotRange : engine::Record {
    SKATE_TYPE(SegmentKnotRange, engine::Record)
    int startKnot = 0;
    int endKnot = 0;
    SegmentKnotRange() = default;
    SegmentKnotRange(int s, int e) : startKnot(s), endKnot(e) {}
    static void Bind(engine::TypeBuilder<SegmentKnotRange>& t);
  };

  // Metres beyond a road's half-width that still count as over that road for the first guess of a
  // follower (a racer just off the edge).
  static constexpr float kRoadSideSlack = 2.0f;
  // A spline longer than this many samples (100 km of track, over half a gigabyte) is not cached:
  // such a length comes from a broken level, not from a track.
  static constexpr size_t kMaxSamplesPerSpline = 15'000'000;

  // --- source trip ---
  engine::Ref<SplineTrip> sourceTrip;
  // --- merged output: receives the merged spline (the one on this object unless set) ---
  engine::Ref<engine::SplineContainer> mergedContainer;
  // --- radius segments: rebuilt by every merge, in merge order ---
  std::vector<SegmentRadius> segmentRadii;
  // --- performance: the sampling density and the follower's forward scan, fixed ---
  const float maxSpeed = 160.0f;
  const float stepPerSecond = 60.0f;
  const int step = 60;             // stride of the forward scan, in samples
  const int maxSearchStep = 300;   // reach of the forward scan, in samples
  // --- joint tangents ---
  bool shortenJointTangents = true;
  float jointTangentScale = 0.2f;         // factor on tangents shortened at road joints
  float jointDetectionThreshold = 50.0f;  // merged-frame distance of a joint's second knot
  bool autoMergeOnAwake = true;

  float DeltaTPerSecond() const { return deltaTPerSecond; }
  float StepT() const { return stepT; }
  int MaxSearchStep() const { return maxSearchStep; }
  int TotalCachedPoints() const { return totalCachedPoints; }
  int TotalSplines() const { return totalSplines; }
  const std::vector<SegmentKnotRange>& SegmentKnotRanges() const { return segmentKnotRanges; }

  // Rebuilds the merged spline, both segment lists and the cache from the trip.
  void MergeSplines();
  // Rebuilds the cache from the merged container.
  void CacheAllSplines();

  // The first range in list order that holds t; all zero when none does.
  SegmentRadius EvaluateSegment(float t) const;
  // The cached sample whose t is nearest to t (clamped); -1 without samples.
  int FindNearestCachedIndex(int splineIndex, float t) const;
  int FindNearestCachedIndex(float t) const { return FindNearestCachedIndex(0, t); }
  // An all-zero record when either index is out of range.
  CachedSplinePoint GetCachedPoint(int splineIndex, int pointIndex) const;
  CachedSplinePoint GetCachedPoint(int pointIndex) const { return GetCachedPoint(0, pointIndex); }
  // The sample nearest to a world position. With lastIndex >= 0 a short forward scan from it (the
  // follower's every step); otherwise a search of the whole track for the road under or over the
  // position (the first step, after a reset). nearestIndex is -1 (and nearestPoint all zero) when
  // nothing is cached.
  void FindNearestPointFromCache(int splineIndex, const engine::Vec3& worldPos, int lastIndex,
                                 CachedSplinePoint& nearestPoint, int& nearestIndex) const;
  void FindNearestPointFromCache(const engine::Vec3& worldPos, int lastIndex, CachedSplinePoint& nearestPoint,
                                 int& nearestIndex) const {
    FindNearestPointFromCache(0, worldPos, lastIndex, nearestPoint, nearestIndex);
  }
  // Every sample of every cached spline: the nearest to worldPos.
  void FindNearestPointFromAllSplines(const engine::Vec3& worldPos, CachedSplinePoint& nearestPoint,
                                      int& nearestSplineIndex, int& nearestPointIndex) const;
  std::optional<CachedSplinePoint> GetPointAtT(float t, int& splineIndex, int& pointIndex) const;
  // The name of the first listed road type of that id on the trip's roads; "Type <id>" otherwise.
  std::string GetRoadTypeName(int typeID) const;
  // A knot re-expressed from one transform's frame in another's.
  static engine::BezierKnot TransformKnotBetweenSpaces(const engine::BezierKnot& knot, const engine::Transform& from,
                                                       const engine::Transform& to);
  void DebugEvaluateSegment(float t) const;

  // The sampled track of a spline of the merged container; nullptr when there is none.
  const SampledTrack* Track(int splineIndex) const;
  // Heap bytes held by the whole cache.
  size_t CacheBytes() const;

  static void Bind(engine::TypeBuilder<SplineTripMerger>& t);

 protected:
  void OnCreate() override;

 private:
  engine::SplineContainer* ResolveContainer();
  // The index into segmentRadii of EvaluateSegment(t), or SampledTrack::kNoSegment.
  uint16_t SegmentIndexAt(float t) const;
  void CalculateSegmentTRangesFromKnots(const engine::Spline& merged);
  void CalculateSegmentTRangesFromCurves(const engine::Spline& merged, const std::vector<int>& segmentStartKnotIndices);
  void CacheSingleSpline(const engine::Spline& spline, int splineIndex, SampledTrack& out);
  void LogSegments() const;
  // The global first guess on one cached spline.
  int GuessIndex(int splineIndex, const engine::Vec3& worldPos) const;

  float deltaTPerSecond = -1.0f;
  float stepT = 0.0f;  // t between two samples
  int totalCachedPoints = 0;
  int totalSplines = 0;
  std::vector<SegmentKnotRange> segmentKnotRanges;  // parallel to segmentRadii
  std::vector<SampledTrack> allCachedPaths;         // one per spline of the merged container
};

}  // namespace skate
