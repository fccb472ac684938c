/*
 * Carries a knot through a matrix and registers its fields by name for reflection.
 */
#include "engine/spline/bezier_knot.h"

#include "engine/reflect/type_builder.h"

namespace engine {

BezierKnot BezierKnot::Transformed(const Mat4& m) const {
  BezierKnot k;
  k.position = math::TransformPoint(m, position);
  k.tangentIn = math::TransformVector(m, tangentIn);
  k.tangentOut = math::TransformVector(m, tangentOut);
  Vec3 f = math::TransformVector(m, math::Rotate(rotation, math::kForward));
  Vec3 u = math::TransformVector(m, math::Rotate(rotation, math::kUp));
  // An axis that the matrix flattens to less than 1e-4 long gives no usable direction, so the
  // unturned forward or up stands in before LookRotation builds the new frame.
  if (math::SqrMagnitude(f) < 1e-8f) f = math::kForward;
  if (math::SqrMagnitude(u) < 1e-8f) u = math::kUp;
  k.rotation = math::LookRotation(f, u);
  return k;
}

void BezierKnot::Bind(TypeBuilder<BezierKnot>& t) {
  t.ValueType();
  t.Field("position", &BezierKnot::position);
  t.Field("tangentIn", &BezierKnot::tangentIn);
  t.Field("tangentOut", &BezierKnot::tangentOut);
  t.Field("rotation", &BezierKnot::rotation);
}

SKATE_REGISTER_TYPE(BezierKnot)

}  // namespace engine
