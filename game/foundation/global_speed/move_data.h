#pragma once
// The movement state of a MoveableObject: its free velocity and how fast that dies down, or the
// transform it follows.

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace skate {

struct MoveData : engine::Record {
  SKATE_TYPE(MoveData, engine::Record)

  engine::Vec3 velocity{0.0f};            // m/s
  float damping = 0;                      // per second: share of the velocity lost each second
  engine::Ref<engine::Transform> targetObject;  // followed while set

  MoveData() = default;
  MoveData(const engine::Vec3& v, float d, engine::Transform* target) : velocity(v), damping(d), targetObject(target) {}

  static void Bind(engine::TypeBuilder<MoveData>& t);
};

enum class FollowMode { Velocity = 0, DistancePct = 1 };
SKATE_DECLARE_ENUM(FollowMode)

}  // namespace skate
