/*
 * Builds the fixtures and the measure that the spline mesh tests compare against. MakeBox lays out
 * six separate faces into vertex, normal, UV and index lists, then hands them to a new mesh.
 * AddPolyline appends knots to the caller's spline, and MaxDistance reduces two point lists to
 * their worst mismatch.
 */
#include "tests/game/track/spline_mesh_test_support.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"

namespace skate::testing {

using engine::Vec2;
using engine::Vec3;

engine::Mesh& MakeBox(engine::World& world, const Vec3& lo, const Vec3& hi, bool twoSubMeshes, const char* name) {
  struct Face {
    Vec3 normal, a, b;  // a and b span the face
  };
  // In each row a × b equals the normal, so the triangles below wind the same way round on all six
  // faces.
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<uint32_t> sides, ends;
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& k : corners) {
      // With lo (-1, -0.5, -0.5) and hi (1, 0.5, 0.5), the +x face's first corner is (1, -1, -1)
      // scaled to (1, -0.5, -0.5).
      vertices.push_back(c + e * (f.normal + f.a * k.x + f.b * k.y));
      normals.push_back(f.normal);
      uv.push_back((k + Vec2(1.0f)) * 0.5f);
    }
    std::vector<uint32_t>& out = twoSubMeshes && f.normal.z != 0 ? ends : sides;
    out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  engine::Mesh& mesh = engine::Mesh::Create(world, name);
  mesh.setVertices(std::move(vertices));
  mesh.setNormals(std::move(normals));
  mesh.setUV(std::move(uv));
  mesh.SetTriangles(std::move(sides), 0);
  if (twoSubMeshes) mesh.SetTriangles(std::move(ends), 1);
  return mesh;
}

engine::Spline& AddPolyline(engine::Spline& spline, const std::vector<Vec3>& points, bool closed) {
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    Vec3 in(0.0f), out(0.0f);
    // Handles are offsets from their knot; thirds space the control points evenly, so 0 to 10 gets
    // 3.33 and 6.67. Open ends keep zero handles.
    if (i > 0) in = (points[i - 1] - points[i]) / 3.0f;
    else if (closed) in = (points[n - 1] - points[i]) / 3.0f;
    if (i + 1 < n) out = (points[i + 1] - points[i]) / 3.0f;
    else if (closed) out = (points[0] - points[i]) / 3.0f;
    spline.Add(engine::BezierKnot(points[i], in, out));
  }
  spline.setClosed(closed);
  return spline;
}

float MaxDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  // Infinity fails any upper bound a test sets, while two empty lists give 0.
  if (a.size() != b.size()) return std::numeric_limits<float>::infinity();
  float worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, engine::math::Distance(a[i], b[i]));
  return worst;
}

}  // namespace skate::testing
