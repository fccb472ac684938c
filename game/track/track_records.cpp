/*
 * Describes the two track records to the engine's type system: each Bind marks its record as a
 * value type and pairs field names with member pointers, and the macros at the end register both
 * types. A field added to a struct is missing from its description until it gets a line here.
 */
#include "game/track/track_records.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void SegmentRadius::Bind(engine::TypeBuilder<SegmentRadius>& t) {
  t.ValueType();
  t.Field("tMin", &SegmentRadius::tMin);
  t.Field("tMax", &SegmentRadius::tMax);
  t.Field("radius", &SegmentRadius::radius);
  t.Field("enableRadiusLimit", &SegmentRadius::enableRadiusLimit);
  t.Field("enableUndead", &SegmentRadius::enableUndead);
  t.Field("roadTypeID", &SegmentRadius::roadTypeID);
}

// The four road settings carry the same names as in SegmentRadius.
void CachedSplinePoint::Bind(engine::TypeBuilder<CachedSplinePoint>& t) {
  t.ValueType();
  t.Field("splineIndex", &CachedSplinePoint::splineIndex);
  t.Field("t", &CachedSplinePoint::t);
  t.Field("position", &CachedSplinePoint::position);
  t.Field("tangent", &CachedSplinePoint::tangent);
  t.Field("up", &CachedSplinePoint::up);
  t.Field("radius", &CachedSplinePoint::radius);
  t.Field("enableRadiusLimit", &CachedSplinePoint::enableRadiusLimit);
  t.Field("enableUndead", &CachedSplinePoint::enableUndead);
  t.Field("roadTypeID", &CachedSplinePoint::roadTypeID);
}

SKATE_REGISTER_TYPE(SegmentRadius)
SKATE_REGISTER_TYPE(CachedSplinePoint)

}  // namespace skate
