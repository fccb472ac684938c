#pragma once
// Exact nearest-point geometry the colliders answer queries with (Bullet's own queries work on
// shapes with collision margins, which would round boxes and offset meshes).

#include "engine/core/math.h"

namespace engine::shape_geometry {

// Below this a dimension is degenerate; built shapes keep at least this much so Bullet stays stable.
inline constexpr float kMinExtent = 1e-4f;  // metres

// Nearest point of a sphere of radius r at the origin; `inside` when p lies in it.
Vec3 SphereClosest(const Vec3& p, float r, bool& inside);

// Nearest point of triangle abc to p.
Vec3 TriangleClosest(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace engine::shape_geometry
