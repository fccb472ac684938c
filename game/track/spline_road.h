#pragma once
// A road of a level's track: the spline container on the same object holds its splines (one or more
// open Bézier splines), and the road adds what racing needs on top: the half-width that keeps racers
// on it, whether that limit holds, whether the follower's velocity handling is off ("undead"), and a
// road type for effects and sound. A segmented road varies these over ranges of knots of its first
// spline. Nothing here runs per frame; the trip merger reads it once.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "game/track/road_type.h"

namespace engine {
class Spline;
class SplineContainer;
}  // namespace engine

namespace skate {

class SplineRoad : public engine::Component {
  SKATE_TYPE(SplineRoad, engine::Component)

 public:
  // Ends of a road-wide segment from GetSegmentAtKnotIndex: it covers every knot.
  static constexpr int kWholeRoadEnd = 2147483647;

  SplineRoad();

  // --- spline options ---
  bool enableFollowSpline = true;  // carried for designers; nothing reads it
  bool enableUndead = false;
  bool enableRadiusLimit = true;
  bool allowBackward = false;  // carried for designers; nothing reads it
  // --- road types: the names of the ids used on this road ---
  std::vector<RoadType> roadTypes;
  // --- radius ---
  bool useSegmentedRadius = false;
  float radius = 100.0f;  // road-wide half-width, metres
  int defaultRoadTypeID = 0;
  std::vector<KnotRadiusSegment> radiusSegments;  // list order decides overlaps
  // --- process: a position on the first spline, 0 to 1, for designers ---
  float process = 0.0f;
  // --- references ---
  engine::Ref<engine::SplineContainer> splineContainer;  // the one on this object unless set

  // Appends one segment over the whole first spline with the road-wide values; nothing without a
  // container or a spline.
  void InitializeDefaultSegment();

  // t of a knot of `spline` (clamped to its knots); 0 for a missing spline or one of fewer than 2 knots.
  static float KnotIndexToT(const engine::Spline* spline, int knotIndex);
  std::string GetRoadTypeName(int typeID) const;  // "Unknown" when not listed
  RoadType GetRoadType(int typeID) const;
  KnotRadiusSegment GetSegmentAtKnotIndex(int knotIndex) const;
  KnotRadiusSegment GetSegmentAtT(float t) const;

  // The road-wide values as a segment over the given knots.
  KnotRadiusSegment RoadWideSegment(int start, int end) const;
  // splineContainer, or the container on this object while it is unset (also before the road has
  // been created, when a merger on an earlier object reads it).
  engine::SplineContainer* Container() const;

  static void Bind(engine::TypeBuilder<SplineRoad>& t);

 protected:
  void OnCreate() override;

 private:
  const engine::Spline* FirstSpline() const;
};

}  // namespace skate
