/*
 * Joins a trip's road splines into one spline, gives stretches of it a range of t with their
 * road's settings, and samples it into tables for look-ups. MergeSplines fills segmentRadii and
 * segmentKnotRanges side by side while it copies knots, turns the knots into t ranges, and only
 * then calls CacheAllSplines, since each sample stores the index of its segment. Knots and samples
 * are kept in the merged container's local frame, so position look-ups convert between it and
 * world space through that container's transform. The look-ups are const and read what the last
 * merge or cache rebuild left.
 */
#include "game/track/spline_trip_merger.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip.h"

namespace skate {

using engine::BezierKnot;
using engine::Log;
using engine::Mat4;
using engine::Spline;
using engine::SplineContainer;
using engine::Vec3;

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

// norm[k]: the length of the curves before knot k over the whole length. Empty when the spline has
// fewer than 2 knots or no length.
std::vector<float> KnotFractions(const Spline& s) {
  // Two curves of 30 and 10 units give 0, 0.75 and 1. The second loop adds the same lengths in the
  // same order as the first, so the last entry is the total over itself, which is 1.
  std::vector<float> norm;
  if (s.Count() < 2) return norm;
  float total = 0.0f;
  for (int c = 0; c < s.Count() - 1; ++c) total += s.GetCurveLength(c);
  if (total <= 0.0f) return norm;
  norm.resize(static_cast<size_t>(s.Count()));
  float before = 0.0f;
  for (int k = 0; k < s.Count(); ++k) {
    norm[static_cast<size_t>(k)] = before / total;
    if (k < s.Count() - 1) before += s.GetCurveLength(k);
  }
  return norm;
}

// Whether every curve of the merged knots first..last lies in one of the ranges.
bool RangesCoverCurves(const std::vector<SplineTripMerger::SegmentKnotRange>& ranges, int first, int last) {
  // Curve c joins knots c and c + 1, and one range must hold both: ranges 0..2 and 3..5 leave
  // curve 2 uncovered although every knot is in a range. With first equal to last there is no
  // curve, and the answer is true.
  for (int c = first; c < last; ++c) {
    bool covered = std::any_of(ranges.begin(), ranges.end(), [c](const SplineTripMerger::SegmentKnotRange& r) {
      return r.startKnot <= c && c + 1 <= r.endKnot;
    });
    if (!covered) return false;
  }
  return true;
}

}  // namespace

void SplineTripMerger::OnCreate() {
  ResolveContainer();
  if (autoMergeOnAwake) MergeSplines();
}

// Stores what it finds or adds in mergedContainer, so later calls return the same container.
// Callers must test for null, the result when none is found and the component is not attached.
SplineContainer* SplineTripMerger::ResolveContainer() {
  if (!mergedContainer) mergedContainer = GetComponent<SplineContainer>();
  // The merger needs a container of its own to hold the merged spline.
  if (!mergedContainer && attached()) mergedContainer = sceneObject().AddComponent<SplineContainer>();
  return mergedContainer.get();
}

// ---------------------------------------------------------------------------------------------
// Merge

void SplineTripMerger::MergeSplines() {
  // Returning here, before anything is cleared, keeps the previous merge and its cache in use.
  SplineTrip* trip = sourceTrip.get();
  if (!trip || trip->roads.empty()) {
    Log::Warning("[SplineTripMerger] sourceTrip null hoặc không có road.");
    return;
  }
  SplineContainer* merged = ResolveContainer();
  if (!merged) return;
  while (merged->splineCount() > 0) merged->RemoveSplineAt(0);
  segmentRadii.clear();
  segmentKnotRanges.clear();

  auto s = std::make_shared<Spline>();
  std::vector<int> segmentStartKnotIndices{0};

  // One segmented road switches the whole trip to knot ranges, because it can add several or
  // overlapping segments for one spline, while the curve method counts on exactly one segment per
  // spline, each starting where the one before ended.
  const bool knotMode = std::any_of(trip->roads.begin(), trip->roads.end(), [](const engine::Ref<SplineRoad>& r) {
    return r && r->useSegmentedRadius && !r->radiusSegments.empty();
  });

  const engine::Transform& mergedFrame = merged->transform();
  for (size_t ri = 0; ri < trip->roads.size(); ++ri) {
    const SplineRoad* road = trip->roads[ri].get();
    if (!road) continue;
    const SplineContainer* container = road->Container();
    if (!container) continue;
    const bool lastRoad = ri + 1 == trip->roads.size();
    const bool segmented = road->useSegmentedRadius && !road->radiusSegments.empty();
    for (int si = 0; si < container->splineCount(); ++si) {
      const Spline* spline = container->GetSpline(si);
      if (!spline || spline->Count() == 0) continue;
      const bool hasPrevious = s->Count() > 0;
      const Vec3 previousEnd = hasPrevious ? s->knots().back().position : Vec3(0.0f);
      // With 4 knots merged so far, a spline of 3 knots adds 2: first is 3, the joint, and last
      // becomes 5. The spline before also ends at knot 3, so no curve is left between them.
      const int first = hasPrevious ? s->Count() - 1 : 0;  // the shared joint
      for (int j = 0; j < spline->Count(); ++j) {
        // The previous spline's end serves as this spline's start.
        if (j == 0 && hasPrevious) continue;
        BezierKnot knot = TransformKnotBetweenSpaces(spline->GetKnot(j), container->transform(), mergedFrame);
        // The joint keeps the previous spline's end knot, so that knot's outgoing tangent and knot
        // 1's incoming tangent shape the first curve of the next spline. Shortening both pulls
        // that curve towards the straight line between its knots: at a scale of 0.2 a tangent of
        // length 10 becomes 2. The incoming one is left alone when knot 1 lies
        // jointDetectionThreshold or more from the joint. In a spline of two knots, knot 1 can get
        // both changes.
        if (shortenJointTangents) {
          if (j == 1 && hasPrevious && engine::math::Distance(knot.position, previousEnd) < jointDetectionThreshold)
            knot.tangentIn *= jointTangentScale;
          if (j == spline->Count() - 1) knot.tangentOut *= jointTangentScale;
        }
        s->Add(knot);
      }
      const int last = s->Count() - 1;
      if (segmented) {
        if (si == 0) {
          const size_t roadFirst = segmentKnotRanges.size();
          for (const KnotRadiusSegment& seg : road->radiusSegments) {
            segmentRadii.emplace_back(0.0f, 0.0f, seg.radius, seg.enableRadiusLimit, seg.enableUndead, seg.roadTypeID);
            // Authored knot numbers count from the road's own first knot, so first is added: with
            // first 3 and last 5, the range 1..2 becomes 4..5, and 0..9 is cut to 3..5.
            segmentKnotRanges.emplace_back(std::clamp(first + seg.knotIndexStart, first, last),
                                           std::clamp(first + seg.knotIndexEnd, first, last));
          }
          // Curves that no authored range covers keep the road's own values, as the road itself
          // answers for them, rather than a radius of 0 (which would count a racer on them as fallen).
          std::vector<SegmentKnotRange> roadRanges(segmentKnotRanges.begin() + static_cast<std::ptrdiff_t>(roadFirst),
                                                   segmentKnotRanges.end());
          // The road-wide entry comes after the authored ones and spans the whole spline, so the
          // first-match look-ups reach it only for a t that no earlier entry holds.
          if (!RangesCoverCurves(roadRanges, first, last)) {
            segmentRadii.emplace_back(0.0f, 0.0f, road->radius, road->enableRadiusLimit, road->enableUndead,
                                      road->defaultRoadTypeID);
            segmentKnotRanges.emplace_back(first, last);
          }
        } else {
          // Knot ranges address the first spline only; the road's further splines carry its own
          // values instead of none.
          segmentRadii.emplace_back(0.0f, 0.0f, road->radius, road->enableRadiusLimit, road->enableUndead,
                                    road->defaultRoadTypeID);
          segmentKnotRanges.emplace_back(first, last);
        }
      } else {
        const bool lastSpline = si == container->splineCount() - 1;
        // After a first spline of 4 knots this stores 4, the index of the next knot to be added,
        // so the first segment ends at knot 3, the joint. The final spline needs no entry, as the
        // curve method falls back on the knot count.
        if (!(lastRoad && lastSpline)) segmentStartKnotIndices.push_back(s->Count());
        segmentRadii.emplace_back(0.0f, 0.0f, road->radius, road->enableRadiusLimit, road->enableUndead,
                                  road->defaultRoadTypeID);
        segmentKnotRanges.emplace_back(first, last);
      }
    }
  }

  merged->AddSpline(s);
  if (s->Count() < 2) {
    if (!segmentRadii.empty()) {
      segmentRadii.front().tMin = 0.0f;
      segmentRadii.front().tMax = 1.0f;
    }
  } else {
    if (knotMode)
      CalculateSegmentTRangesFromKnots(*s);
    else
      CalculateSegmentTRangesFromCurves(*s, segmentStartKnotIndices);
    LogSegments();
  }
  CacheAllSplines();
}

void SplineTripMerger::LogSegments() const {
  for (size_t i = 0; i < segmentRadii.size(); ++i) {
    const SegmentRadius& seg = segmentRadii[i];
    Log::Info(fmt::format("[Merger] Segment {}: t=[{:.6f} → {:.6f}] | Radius={:.2f} | Type={} (ID:{}) | Limit={} | Undead={}",
                          i, seg.tMin, seg.tMax, seg.radius, GetRoadTypeName(seg.roadTypeID), seg.roadTypeID,
                          BoolText(seg.enableRadiusLimit), BoolText(seg.enableUndead)));
  }
}

void SplineTripMerger::CalculateSegmentTRangesFromKnots(const Spline& merged) {
  const std::vector<float> norm = KnotFractions(merged);
  if (norm.empty()) return;
  const int count = merged.Count();
  for (size_t i = 0; i < segmentRadii.size(); ++i) {
    SegmentRadius& seg = segmentRadii[i];
    if (i >= segmentKnotRanges.size()) {
      Log::Warning(fmt::format("[Merger] Segment {} không có knot range tương ứng!", i));
      continue;
    }
    int s = std::clamp(segmentKnotRanges[i].startKnot, 0, count - 1);
    int e = std::clamp(segmentKnotRanges[i].endKnot, 0, count - 1);
    // With fractions 0, 0.3, 0.5 and 1, a segment over knots 1..2 gets t from 0.3 to 0.5. Ranges
    // may overlap, and list order then decides which one a look-up returns.
    seg.tMin = norm[static_cast<size_t>(s)];
    seg.tMax = norm[static_cast<size_t>(e)];
    Log::Info(fmt::format("[Merger] Seg {}: Knot [{}→{}] → t=[{:.6f}→{:.6f}] | R={:.2f} | Type={}", i, s, e, seg.tMin,
                          seg.tMax, seg.radius, GetRoadTypeName(seg.roadTypeID)));
  }
  segmentRadii.front().tMin = 0.0f;
  segmentRadii.back().tMax = 1.0f;
}

void SplineTripMerger::CalculateSegmentTRangesFromCurves(const Spline& merged,
                                                         const std::vector<int>& segmentStartKnotIndices) {
  const std::vector<float> norm = KnotFractions(merged);
  if (norm.empty() || segmentRadii.empty()) return;
  const int count = merged.Count();
  // Segment k ends at the knot before the next segment's first knot. Every segment is closed at
  // that knot's t, also one that adds no curve (a one-knot spline): waiting for a curve to end
  // there would leave it, and every segment after it, without a range.
  for (size_t k = 0; k < segmentRadii.size(); ++k) {
    // With start indices 0 and 4 and 6 knots in all, segment 0 ends at norm[3] and segment 1 at
    // norm[5]. Each end is also written as the next segment's start, so the ranges follow on
    // without a gap.
    int next = k + 1 < segmentStartKnotIndices.size() ? segmentStartKnotIndices[k + 1] : count;
    float at = norm[static_cast<size_t>(std::clamp(next - 1, 0, count - 1))];
    segmentRadii[k].tMax = at;
    if (k + 1 < segmentRadii.size()) segmentRadii[k + 1].tMin = at;
  }
  segmentRadii.front().tMin = 0.0f;
  segmentRadii.back().tMax = 1.0f;
}

// The right-hand matrix applies first: from the source's local frame to world, then into the
// target's frame. The order of the two factors must stay as it is.
BezierKnot SplineTripMerger::TransformKnotBetweenSpaces(const BezierKnot& knot, const engine::Transform& from,
                                                        const engine::Transform& to) {
  return knot.Transformed(to.worldToLocalMatrix() * from.localToWorldMatrix());
}

// ---------------------------------------------------------------------------------------------
// Cache

void SplineTripMerger::CacheAllSplines() {
  allCachedPaths.clear();
  totalCachedPoints = 0;
  const SplineContainer* merged = mergedContainer.get();
  if (!merged || merged->splineCount() == 0) {
    Log::Warning("[SplineTripMerger] No splines to cache");
    return;
  }
  totalSplines = merged->splineCount();
  Log::Info(fmt::format("[SplineTripMerger] Caching {} splines...", totalSplines));
  // A spline that cannot be cached still gets an entry, which stays empty, so that an index into
  // allCachedPaths equals the spline's index in the container.
  allCachedPaths.resize(static_cast<size_t>(totalSplines));
  for (int i = 0; i < totalSplines; ++i) {
    const Spline* spline = merged->GetSpline(i);
    if (spline) CacheSingleSpline(*spline, i, allCachedPaths[static_cast<size_t>(i)]);
    totalCachedPoints += static_cast<int>(allCachedPaths[static_cast<size_t>(i)].size());
  }
  Log::Info(fmt::format("[SplineTripMerger] Cached {} points", totalCachedPoints));
}

void SplineTripMerger::CacheSingleSpline(const Spline& spline, int splineIndex, SampledTrack& out) {
  if (spline.Count() == 0) return;
  // The length is taken through the container's matrix, so the container's scale counts towards
  // the number of samples. deltaTPerSecond and stepT are shared members and hold the values of the
  // last spline measured.
  const float length = spline.CalculateLength(mergedContainer->transform().localToWorldMatrix());
  if (length <= 0.0f) return;
  // maxSpeed / (20 L) per second in steps of 1 / (20 stepPerSecond): with the fixed values one
  // sample per 1 / (150 L) of t, about 150 samples per metre.
  deltaTPerSecond = maxSpeed / (20.0f * length);
  // For 1000 m, deltaTPerSecond is 160 / 20000 = 0.008, stepT is 0.008 / 1200, about 0.00000667,
  // and the quotient is about 150000.
  stepT = deltaTPerSecond / (20.0f * stepPerSecond);
  const float quotient = 1.0f / stepT;
  // Tested before the cast below, because converting a float that is not finite, or too large, to
  // an integer type is undefined. An infinite or NaN length ends here.
  if (!std::isfinite(quotient)) return;
  if (quotient >= static_cast<float>(kMaxSamplesPerSpline)) {
    Log::Error(fmt::format("[SplineTripMerger] Spline {} is {:.0f} m long: too long to cache (at most {} samples)",
                           splineIndex, length, kMaxSamplesPerSpline));
    return;
  }
  // Rounding up and adding one makes the samples reach t = 1: a quotient of 150.4 gives 152
  // samples, and the last, at 151 steps, is clamped to 1.
  const size_t n = static_cast<size_t>(std::ceil(quotient)) + 1;
  out.Reset(splineIndex, stepT, spline.GetLength() * stepT, n, segmentRadii);
  Vec3 position, tangent, up;
  for (size_t i = 0; i < n; ++i) {
    float t = std::clamp(static_cast<float>(i) * stepT, 0.0f, 1.0f);
    spline.Evaluate(t, position, tangent, up);
    out.Add(position, engine::math::Normalized(tangent), engine::math::Normalized(up), SegmentIndexAt(t));
  }
}

// Both ends of a range count as inside and the first match wins, so a t on a shared boundary
// belongs to the earlier segment: with ranges 0..0.4 and 0.4..1, t = 0.4 gives index 0. Segments
// from kMaxSegments on are not searched, so samples that only they hold get kNoSegment.
uint16_t SplineTripMerger::SegmentIndexAt(float t) const {
  const size_t n = std::min(segmentRadii.size(), SampledTrack::kMaxSegments);
  for (size_t i = 0; i < n; ++i)
    if (segmentRadii[i].tMin <= t && t <= segmentRadii[i].tMax) return static_cast<uint16_t>(i);
  return SampledTrack::kNoSegment;
}

SegmentRadius SplineTripMerger::EvaluateSegment(float t) const {
  for (const SegmentRadius& s : segmentRadii)
    if (s.tMin <= t && t <= s.tMax) return s;
  return SegmentRadius();
}

// The track can be empty even when the pointer is not null, so test both before reading samples.
// The pointer leads into allCachedPaths and must not be kept across a cache rebuild, which
// destroys the tracks.
const SampledTrack* SplineTripMerger::Track(int splineIndex) const {
  if (splineIndex < 0 || splineIndex >= static_cast<int>(allCachedPaths.size())) return nullptr;
  return &allCachedPaths[static_cast<size_t>(splineIndex)];
}

size_t SplineTripMerger::CacheBytes() const {
  size_t bytes = allCachedPaths.capacity() * sizeof(SampledTrack);
  for (const SampledTrack& t : allCachedPaths) bytes += t.MemoryBytes();
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

int SplineTripMerger::FindNearestCachedIndex(int splineIndex, float t) const {
  const SampledTrack* track = Track(splineIndex);
  return track ? track->NearestIndexToT(t) : -1;
}

CachedSplinePoint SplineTripMerger::GetCachedPoint(int splineIndex, int pointIndex) const {
  const SampledTrack* track = Track(splineIndex);
  if (!track || pointIndex < 0 || pointIndex >= static_cast<int>(track->size())) return CachedSplinePoint();
  return track->Point(static_cast<size_t>(pointIndex));
}

// Needs a valid splineIndex and a container, neither of which is checked here;
// FindNearestPointFromCache tests both before calling.
int SplineTripMerger::GuessIndex(int splineIndex, const Vec3& worldPos) const {
  const SampledTrack& track = allCachedPaths[static_cast<size_t>(splineIndex)];
  const engine::Transform& frame = mergedContainer->transform();
  const Mat4 toLocal = frame.worldToLocalMatrix();
  const Vec3 localPos = engine::math::TransformPoint(toLocal, worldPos);
  const Vec3 localUp = engine::math::Normalized(engine::math::TransformVector(toLocal, engine::math::kUp));
  // A ray from high above finds the topmost road over the racer, so under an overpass it would
  // give the road above: the road whose surface lies nearest to the racer is the one it is on.
  int index = track.RoadUnderOrOver(localPos, localUp, step, kRoadSideSlack);
  if (index >= 0) return index;
  // Over no road at all: the point of the track nearest to a look from straight above.
  const Spline* spline = mergedContainer->GetSpline(splineIndex);
  if (!spline) return -1;
  // The look starts 1000 units above the position along world up, and both origin and direction
  // are brought into the spline's local frame. The query answers with a t, which is then turned
  // into a sample index.
  const Vec3 origin = engine::math::TransformPoint(toLocal, worldPos + 1000.0f * engine::math::kUp);
  const Vec3 down = engine::math::TransformVector(toLocal, engine::math::kDown);
  engine::SplineNearest nearest = spline->GetNearestPointToRay(origin, down, 4, 2);
  return track.NearestIndexToT(nearest.t);
}

void SplineTripMerger::FindNearestPointFromCache(int splineIndex, const Vec3& worldPos, int lastIndex,
                                                 CachedSplinePoint& nearestPoint, int& nearestIndex) const {
  nearestPoint = CachedSplinePoint();
  nearestIndex = -1;
  const SampledTrack* track = Track(splineIndex);
  if (!track || !mergedContainer || track->empty()) return;
  if (lastIndex < 0) {
    if (mergedContainer->GetSpline(splineIndex)) nearestIndex = GuessIndex(splineIndex, worldPos);
  } else {
    // At about 150 samples per metre the stride of 60 is about 0.4 m and the reach of 300 about 2
    // m, so this suits a position that has moved little since lastIndex. After a jump, pass a
    // negative lastIndex to search the whole track.
    nearestIndex = track->ScanForward(mergedContainer->transform().localToWorldMatrix(), worldPos, lastIndex, step,
                                      maxSearchStep);
  }
  if (nearestIndex >= 0 && nearestIndex < static_cast<int>(track->size()))
    nearestPoint = track->Point(static_cast<size_t>(nearestIndex));
}

void SplineTripMerger::FindNearestPointFromAllSplines(const Vec3& worldPos, CachedSplinePoint& nearestPoint,
                                                      int& nearestSplineIndex, int& nearestPointIndex) const {
  nearestPoint = CachedSplinePoint();
  nearestSplineIndex = -1;
  nearestPointIndex = -1;
  if (allCachedPaths.empty() || !mergedContainer) return;
  const Mat4 toWorld = mergedContainer->transform().localToWorldMatrix();
  float best = std::numeric_limits<float>::infinity();
  for (size_t s = 0; s < allCachedPaths.size(); ++s) {
    float sqr = 0.0f;
    int i = allCachedPaths[s].NearestToPoint(toWorld, worldPos, &sqr);
    // Squared distances are enough for comparing. On a tie the strict test keeps the spline with
    // the lower index.
    if (i >= 0 && sqr < best) {
      best = sqr;
      nearestSplineIndex = static_cast<int>(s);
      nearestPointIndex = i;
    }
  }
  if (nearestPointIndex >= 0)
    nearestPoint = allCachedPaths[static_cast<size_t>(nearestSplineIndex)].Point(static_cast<size_t>(nearestPointIndex));
}

// Reads spline 0 alone, where a merge puts its single result. splineIndex is 0 even on failure, so
// callers must test the optional or pointIndex.
std::optional<CachedSplinePoint> SplineTripMerger::GetPointAtT(float t, int& splineIndex, int& pointIndex) const {
  splineIndex = 0;
  pointIndex = -1;
  const SampledTrack* track = Track(0);
  if (!track || track->empty()) return std::nullopt;
  pointIndex = track->NearestIndexToT(t);
  if (pointIndex < 0) return std::nullopt;
  return track->Point(static_cast<size_t>(pointIndex));
}

// Reads the trip's roads at the time of the call, not merged data. When two roads name one id
// differently, the earlier road's name is returned for both.
std::string SplineTripMerger::GetRoadTypeName(int typeID) const {
  if (const SplineTrip* trip = sourceTrip.get()) {
    for (const engine::Ref<SplineRoad>& r : trip->roads) {
      if (!r) continue;
      for (const RoadType& type : r->roadTypes)
        if (type.typeID == typeID) return type.typeName;
    }
  }
  return fmt::format("Type {}", typeID);
}

void SplineTripMerger::DebugEvaluateSegment(float t) const {
  SegmentRadius s = EvaluateSegment(t);
  Log::Info(fmt::format(
      "[EvaluateSegment] t={:.4f} → Segment: tMin={:.4f}, tMax={:.4f}, radius={:.2f}, type={} (ID:{}), radiusLimit={}, undead={}",
      t, s.tMin, s.tMax, s.radius, GetRoadTypeName(s.roadTypeID), s.roadTypeID, BoolText(s.enableRadiusLimit),
      BoolText(s.enableUndead)));
}

// ---------------------------------------------------------------------------------------------

void SplineTripMerger::SegmentKnotRange::Bind(engine::TypeBuilder<SegmentKnotRange>& t) {
  t.ValueType();
  t.Field("startKnot", &SegmentKnotRange::startKnot);
  t.Field("endKnot", &SegmentKnotRange::endKnot);
}

void SplineTripMerger::Bind(engine::TypeBuilder<SplineTripMerger>& t) {
  t.Field("sourceTrip", &SplineTripMerger::sourceTrip).Header("Source Trip");
  t.Field("mergedContainer", &SplineTripMerger::mergedContainer).Header("Merged Output");
  t.Field("segmentRadii", &SplineTripMerger::segmentRadii).Header("Radius Segments").NotSerialized();
  t.Field("maxSpeed", &SplineTripMerger::maxSpeed).Header("Performance Settings");
  t.Field("stepPerSecond", &SplineTripMerger::stepPerSecond);
  t.Field("step", &SplineTripMerger::step);
  t.Field("maxSearchStep", &SplineTripMerger::maxSearchStep);
  t.Field("shortenJointTangents", &SplineTripMerger::shortenJointTangents).Header("Joint Tangent Settings");
  t.Field("jointTangentScale", &SplineTripMerger::jointTangentScale);
  t.Field("jointDetectionThreshold", &SplineTripMerger::jointDetectionThreshold);
  t.Field("autoMergeOnAwake", &SplineTripMerger::autoMergeOnAwake);
  t.Field("deltaTPerSecond", &SplineTripMerger::deltaTPerSecond).Private();
  t.Field("stepT", &SplineTripMerger::stepT).Private();
  t.Field("totalCachedPoints", &SplineTripMerger::totalCachedPoints).Private();
  t.Field("totalSplines", &SplineTripMerger::totalSplines).Private();
  t.Field("segmentKnotRanges", &SplineTripMerger::segmentKnotRanges).Private();
  t.Property("DeltaTPerSecond", &SplineTripMerger::DeltaTPerSecond);
  t.Property("StepT", &SplineTripMerger::StepT);
  t.Property("MaxSearchStep", &SplineTripMerger::MaxSearchStep);
  t.Property("TotalCachedPoints", &SplineTripMerger::TotalCachedPoints);
  t.Property("TotalSplines", &SplineTripMerger::TotalSplines);
  t.Method("MergeSplines", &SplineTripMerger::MergeSplines);
  t.Method("CacheAllSplines", &SplineTripMerger::CacheAllSplines);
  t.Method("EvaluateSegment", &SplineTripMerger::EvaluateSegment, {"t"});
  // Overload picks one of the functions sharing this name by its parameter types, as a plain
  // member pointer would be ambiguous. The one-argument forms work on spline 0.
  t.Method("FindNearestCachedIndex", engine::Overload<int, float>(&SplineTripMerger::FindNearestCachedIndex),
           {"splineIndex", "t"});
  t.Method("FindNearestCachedIndex", engine::Overload<float>(&SplineTripMerger::FindNearestCachedIndex), {"t"});
  t.Method("GetCachedPoint", engine::Overload<int, int>(&SplineTripMerger::GetCachedPoint),
           {"splineIndex", "pointIndex"});
  t.Method("GetCachedPoint", engine::Overload<int>(&SplineTripMerger::GetCachedPoint), {"pointIndex"});
  t.Method("GetRoadTypeName", &SplineTripMerger::GetRoadTypeName, {"typeID"});
  t.Method("DebugEvaluateSegment", &SplineTripMerger::DebugEvaluateSegment, {"t"});
}

SKATE_REGISTER_TYPE_NAMED(SplineTripMerger::SegmentKnotRange, "SplineTripMerger::SegmentKnotRange")
SKATE_REGISTER_TYPE(SplineTripMerger)

}  // namespace skate
