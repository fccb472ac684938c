#pragma once
// Meshes and splines with hand-computable shapes for the spline mesh tests: boxes with one normal and
// UV per face corner, and splines of straight pieces whose curve parameter runs evenly with length.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/spline/spline.h"

namespace skate::testing {

// A box of 24 vertices (4 per face, outward normals, UVs (0,0) to (1,1) on each face) between lo and
// hi, in one sub-mesh; with twoSubMeshes the ±z faces go into a second one.
engine::Mesh& MakeBox(engine::World& world, const engine::Vec3& lo, const engine::Vec3& hi,
                      bool twoSubMeshes = false, const char* name = "Box");

// An open (or closed) spline through the points joined by straight pieces, each handle a third of its
// piece, so that every piece is an evenly parameterised line.
engine::Spline& AddPolyline(engine::Spline& spline, const std::vector<engine::Vec3>& points, bool closed = false);

// Largest distance between corresponding points (infinity when the counts differ).
float MaxDistance(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b);

}  // namespace skate::testing
