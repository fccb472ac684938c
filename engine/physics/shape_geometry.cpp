/*
 * Finds the point of a sphere's surface or of a triangle nearest to a given point, working purely
 * on its arguments, which must share one coordinate frame.
 */
#include "engine/physics/shape_geometry.h"

#include <glm/geometric.hpp>

namespace engine::shape_geometry {

Vec3 SphereClosest(const Vec3& p, float r, bool& inside) {
  float d = math::Magnitude(p);
  inside = d <= r;
  // At the centre every surface point is equally near and the division below would be by zero, so
  // +x is picked.
  if (d <= 0) return Vec3(r, 0, 0);
  return p * (r / d);
}

// By the Voronoi regions of the triangle's vertices, edges and face (Ericson, Real-Time Collision
// Detection, 5.1.5).
Vec3 TriangleClosest(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab: for a (0,0,0), b (4,0,0), c (0,4,0) and p (2,-1,0), d1 is 8 and d3 is -8,
  // giving a + ab * 0.5 = (2,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float sum = va + vb + vc;
  if (sum == 0) return a;  // degenerate triangle
  float v = vb / sum, w = vc / sum;
  return a + ab * v + ac * w;
}

}  // namespace engine::shape_geometry
