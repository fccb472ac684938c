#pragma once
// The records of the merged track: a range of merged t with its road settings, and one sample of
// the sampled track with the settings of the range that holds it.

#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

// Inclusive at both ends; of two ranges that share a t, the earlier in the merger's list wins.
struct SegmentRadius : engine::Record {
  SKATE_TYPE(SegmentRadius, engine::Record)

  float tMin = 0.0f;
  float tMax = 0.0f;
  float radius = 0.0f;  // road half-width, metres
  bool enableRadiusLimit = false;
  bool enableUndead = false;
  int roadTypeID = 0;

  SegmentRadius() = default;
  SegmentRadius(float lo, float hi, float r, bool limit, bool undead, int typeId)
      : tMin(lo), tMax(hi), radius(r), enableRadiusLimit(limit), enableUndead(undead), roadTypeID(typeId) {}

  static void Bind(engine::TypeBuilder<SegmentRadius>& t);
};

// Positions, tangents and up vectors are in the merged container's frame; tangent and up are unit
// vectors, or zero where the spline gave none.
struct CachedSplinePoint : engine::Record {
  SKATE_TYPE(CachedSplinePoint, engine::Record)

  int splineIndex = 0;
  float t = 0.0f;
  engine::Vec3 position{0.0f};
  engine::Vec3 tangent{0.0f};
  engine::Vec3 up{0.0f};
  float radius = 0.0f;
  bool enableRadiusLimit = false;
  bool enableUndead = false;
  int roadTypeID = 0;

  static void Bind(engine::TypeBuilder<CachedSplinePoint>& t);
};

}  // namespace skate
