/*
 * Tells which radius, limits and road type hold at a place on a road's spline, and registers these
 * settings and lookups for reflection. A parameter t becomes a knot position, is floored to a knot
 * index and looked up in the radius segments. If segments are switched off or none covers the
 * knot, a segment made from the road-wide fields stands in. Segments and road types are returned
 * by value, so changing a result does not change the road.
 */
#include "game/track/spline_road.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_container.h"

namespace skate {

SplineRoad::SplineRoad()
    : roadTypes{{"Default Road", 0}, {"Highway", 1}, {"City Street", 2}, {"Dirt Road", 3}, {"Bridge", 4}} {}

// Fills only what is empty, so authored values stay.
void SplineRoad::OnCreate() {
  if (!splineContainer) splineContainer = GetComponent<engine::SplineContainer>();
  if (roadTypes.empty()) roadTypes.emplace_back("Default Road", 0);
  if (useSegmentedRadius && radiusSegments.empty()) InitializeDefaultSegment();
}

// The assigned container wins. Otherwise one on the same object is looked up, which needs the
// component to be attached first.
engine::SplineContainer* SplineRoad::Container() const {
  if (splineContainer) return splineContainer.get();
  return attached() ? GetComponent<engine::SplineContainer>() : nullptr;
}

const engine::Spline* SplineRoad::FirstSpline() const {
  engine::SplineContainer* c = Container();
  return c ? c->spline() : nullptr;
}

void SplineRoad::InitializeDefaultSegment() {
  engine::SplineContainer* c = Container();
  if (!c || c->splineCount() == 0) return;
  const engine::Spline* s = c->spline();
  // Five knots give a segment from 0 to 4; a missing spline or one without knots gives 0 to 0.
  int count = s ? s->Count() : 0;
  radiusSegments.push_back(RoadWideSegment(0, std::max(count - 1, 0)));
}

float SplineRoad::KnotIndexToT(const engine::Spline* spline, int knotIndex) {
  // One knot spans no length, so the answer is 0. Other indices are clamped: 9 on a spline of five
  // knots is read as 4.
  if (!spline || spline->Count() < 2) return 0.0f;
  return spline->KnotToT(std::clamp(knotIndex, 0, spline->Count() - 1));
}

std::string SplineRoad::GetRoadTypeName(int typeID) const {
  for (const RoadType& r : roadTypes)
    if (r.typeID == typeID) return r.typeName;
  return "Unknown";
}

RoadType SplineRoad::GetRoadType(int typeID) const {
  for (const RoadType& r : roadTypes)
    if (r.typeID == typeID) return r;
  // An unknown ID falls back to the first road type, while GetRoadTypeName answers "Unknown" for
  // the same ID.
  if (!roadTypes.empty()) return roadTypes.front();
  return RoadType("Unknown", -1);
}

KnotRadiusSegment SplineRoad::RoadWideSegment(int start, int end) const {
  return KnotRadiusSegment(start, end, radius, enableRadiusLimit, enableUndead, defaultRoadTypeID);
}

KnotRadiusSegment SplineRoad::GetSegmentAtKnotIndex(int knotIndex) const {
  // Both ends are inclusive and the first match wins: with segments 0 to 3 and 3 to 6, knot 3
  // belongs to the first.
  if (useSegmentedRadius)
    for (const KnotRadiusSegment& s : radiusSegments)
      if (s.knotIndexStart <= knotIndex && knotIndex <= s.knotIndexEnd) return s;
  return RoadWideSegment(0, kWholeRoadEnd);
}

KnotRadiusSegment SplineRoad::GetSegmentAtT(float t) const {
  const engine::Spline* s = FirstSpline();
  if (!s || s->Count() < 2) return RoadWideSegment(0, 0);
  float knotPosition = s->TToKnotPosition(std::clamp(t, 0.0f, 1.0f));
  // A place between two knots belongs to the earlier one, so position 2.7 uses knot 2.
  int knot = std::clamp(static_cast<int>(std::floor(knotPosition)), 0, s->Count() - 1);
  return GetSegmentAtKnotIndex(knot);
}

void SplineRoad::Bind(engine::TypeBuilder<SplineRoad>& t) {
  t.Field("enableFollowSpline", &SplineRoad::enableFollowSpline).Header("Spline Options");
  t.Field("enableUndead", &SplineRoad::enableUndead);
  t.Field("enableRadiusLimit", &SplineRoad::enableRadiusLimit);
  t.Field("allowBackward", &SplineRoad::allowBackward);
  t.Field("roadTypes", &SplineRoad::roadTypes).Header("Road Type Configuration");
  t.Field("useSegmentedRadius", &SplineRoad::useSegmentedRadius).Header("Radius Configuration");
  t.Field("radius", &SplineRoad::radius);
  t.Field("defaultRoadTypeID", &SplineRoad::defaultRoadTypeID);
  t.Field("radiusSegments", &SplineRoad::radiusSegments);
  t.Field("process", &SplineRoad::process).Header("Process").Range(0.0f, 1.0f);
  t.Field("splineContainer", &SplineRoad::splineContainer).Header("References");
  t.Method("InitializeDefaultSegment", &SplineRoad::InitializeDefaultSegment);
  t.Method("GetRoadTypeName", &SplineRoad::GetRoadTypeName, {"typeID"});
  t.Method("GetRoadType", &SplineRoad::GetRoadType, {"typeID"});
  t.Method("GetSegmentAtKnotIndex", &SplineRoad::GetSegmentAtKnotIndex, {"knotIndex"});
  t.Method("GetSegmentAtT", &SplineRoad::GetSegmentAtT, {"t"});
}

SKATE_REGISTER_TYPE(SplineRoad)

}  // namespace skate
