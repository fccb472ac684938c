#pragma once
// The authored pieces of a road's racing settings: a named road type, and a range of knots of the
// road's first spline that carries its own half-width, limit, undead flag and road type.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

// A road type: an id that effects and sounds key on, with the name shown to designers.
struct RoadType : engine::Record {
  SKATE_TYPE(RoadType, engine::Record)

  std::string typeName;
  int typeID = 0;

  RoadType() = default;
  RoadType(std::string name, int id) : typeName(std::move(name)), typeID(id) {}

  static void Bind(engine::TypeBuilder<RoadType>& t);
};

// Knot indices refer to the road's own first spline and are inclusive at both ends.
struct KnotRadiusSegment : engine::Record {
  SKATE_TYPE(KnotRadiusSegment, engine::Record)

  int knotIndexStart = 0;
  int knotIndexEnd = 0;
  float radius = 0.0f;  // half-width over the range, metres
  bool enableRadiusLimit = false;
  bool enableUndead = false;
  int roadTypeID = 0;

  KnotRadiusSegment() = default;
  KnotRadiusSegment(int start, int end, float r, bool limit, bool undead, int typeId)
      : knotIndexStart(start), knotIndexEnd(end), radius(r), enableRadiusLimit(limit), enableUndead(undead),
        roadTypeID(typeId) {}

  static void Bind(engine::TypeBuilder<KnotRadiusSegment>& t);
};

}  // namespace skate
