/*
 * Registers the two road-setting records with the reflection system, exposing their stored fields
 * under the same names as the C++ members.
 */
#include "game/track/road_type.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void RoadType::Bind(engine::TypeBuilder<RoadType>& t) {
  t.Field("typeName", &RoadType::typeName);
  t.Field("typeID", &RoadType::typeID);
}

void KnotRadiusSegment::Bind(engine::TypeBuilder<KnotRadiusSegment>& t) {
  // The segment is registered as a value type, a mark that RoadType's registration does not carry.
  t.ValueType();
  t.Field("knotIndexStart", &KnotRadiusSegment::knotIndexStart);
  t.Field("knotIndexEnd", &KnotRadiusSegment::knotIndexEnd);
  t.Field("radius", &KnotRadiusSegment::radius);
  t.Field("enableRadiusLimit", &KnotRadiusSegment::enableRadiusLimit);
  t.Field("enableUndead", &KnotRadiusSegment::enableUndead);
  t.Field("roadTypeID", &KnotRadiusSegment::roadTypeID);
}

SKATE_REGISTER_TYPE(RoadType)
SKATE_REGISTER_TYPE(KnotRadiusSegment)

}  // namespace skate
