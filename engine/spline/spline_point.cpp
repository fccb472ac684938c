/*
 * Makes the control point's fields reachable by text name through the type builder, so reflection
 * code can work with a point without knowing its C++ layout.
 */
#include "engine/spline/spline_point.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// The names follow the order of the enumerators' values 0, 1 and 2.
SKATE_DEFINE_ENUM(SplinePointType, SmoothMirrored, Broken, SmoothFree)

void SplinePoint::Bind(TypeBuilder<SplinePoint>& t) {
  t.ValueType();
  t.Field("position", &SplinePoint::position);
  t.Field("tangent", &SplinePoint::tangent);
  t.Field("tangent2", &SplinePoint::tangent2);
  t.Field("normal", &SplinePoint::normal);
  t.Field("size", &SplinePoint::size);
  t.Field("color", &SplinePoint::color);
  t.Field("pointType", &SplinePoint::pointType);
}

SKATE_REGISTER_TYPE(SplinePoint)

}  // namespace engine
