#pragma once
// Conversions between the engine's vectors and Bullet's (the float build). Both use the same
// component order and the same cross product, so vectors, rotations and angular velocities of the
// engine's left-handed frame map component by component.

#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
