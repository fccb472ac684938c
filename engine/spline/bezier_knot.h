#pragma once
// A knot of a Bézier spline: a position, the two tangents that shape the curves on either side of it,
// and a rotation that gives the spline's up vector there.
//
// Tangent frame: both tangents are offsets from the knot's position in the frame of the spline
// container (the same frame as the position), never in the knot's own rotated frame. The knot's
// rotation turns nothing but the up vector. The curve from knot a to knot b has the control points
// a.position, a.position + a.tangentOut, b.position + b.tangentIn, b.position, so a smooth knot has
// tangentIn = -tangentOut.

#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {

template <class T>
class TypeBuilder;

struct BezierKnot : Record {
  SKATE_TYPE(BezierKnot, Record)

  Vec3 position{0.0f};
  Vec3 tangentIn{0.0f};   // offset to the incoming control point, container frame
  Vec3 tangentOut{0.0f};  // offset to the outgoing control point, container frame
  Quat rotation{1, 0, 0, 0};

  BezierKnot() = default;
  explicit BezierKnot(const Vec3& p, const Vec3& in = Vec3(0.0f), const Vec3& out = Vec3(0.0f),
                      const Quat& r = Quat(1, 0, 0, 0))
      : position(p), tangentIn(in), tangentOut(out), rotation(r) {}

  // The same knot with position and both tangents carried by m (tangents as directions: rotation
  // and scale, no translation) and its rotation turned to follow m's turn of its forward and up.
  BezierKnot Transformed(const Mat4& m) const;

  friend bool operator==(const BezierKnot& a, const BezierKnot& b) {
    return a.position == b.position && a.tangentIn == b.tangentIn && a.tangentOut == b.tangentOut &&
           a.rotation == b.rotation;
  }

  static void Bind(TypeBuilder<BezierKnot>& t);
};

}  // namespace engine
