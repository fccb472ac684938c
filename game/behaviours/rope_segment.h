#pragma once
// One point of a rope: where it is now and where it was one fixed step ago (its velocity is the
// difference). The same record in every rope component and in rope data.

#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

struct RopeSegment : engine::Record {
  SKATE_TYPE(RopeSegment, engine::Record)

  engine::Vec3 posNow{0.0f};  // world position now
  engine::Vec3 posOld{0.0f};  // world position one step ago

  RopeSegment() = default;
  // A point at rest.
  explicit RopeSegment(const engine::Vec3& position) : posNow(position), posOld(position) {}

  static void Bind(engine::TypeBuilder<RopeSegment>& t);
};
