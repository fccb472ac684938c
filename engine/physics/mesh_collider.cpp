/*
 * Turns a shared mesh into a Bullet shape and answers point, sphere and bounds queries on the same
 * scaled geometry. BuildShape makes either a convex hull or a triangle tree, and for the tree it
 * keeps the copies that Bullet reads in bulletMesh_. Closest-point and bounds queries go through
 * Query, which caches its own triangles and hull planes and so needs no built shape;
 * LocalOverlapsSphere tries the built tree first. Both paths bake the scale into the points and
 * drop non-finite vertices, so a result holds for one mesh version and one scale.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_geometry.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {
// Margin of a convex hull: Bullet rounds hulls outward by it. Small, so bodies do not float visibly
// above a hull; large enough for its contact generation to stay robust.
constexpr float kHullMargin = 0.01f;  // metres

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tests each triangle and keeps the nearest point by squared distance. With no triangles it
// returns p itself, which a caller sees as distance zero.
Vec3 NearestOnTriangles(const std::vector<Vec3>& corners, const Vec3& p) {
  Vec3 best = p;
  float bestSq = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    Vec3 q = shape_geometry::TriangleClosest(p, corners[i], corners[i + 1], corners[i + 2]);
    float d = math::SqrMagnitude(q - p);
    if (d < bestSq) {
      bestSq = d;
      best = q;
    }
  }
  return best;
}

// The convex hull of points: its corners, its faces as triangles (fanned) and outward face planes.
void BuildHull(const std::vector<Vec3>& points, std::vector<Vec3>& corners, std::vector<Vec3>& triangles,
               std::vector<Vec4>& planes) {
  corners.clear();
  triangles.clear();
  planes.clear();
  // Leaves all three outputs empty, which callers take as no hull, and keeps points[0] below from
  // reading an empty vector.
  if (points.size() < 3) return;
  btConvexHullComputer hull;
  // The two zeros ask for no shrinking, so the corners lie on the true hull.
  hull.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(points.size()), 0, 0);
  Vec3 centroid(0.0f);
  for (int i = 0; i < hull.vertices.size(); ++i) {
    corners.push_back(bullet::FromBt(hull.vertices[i]));
    centroid += corners.back();
  }
  if (hull.vertices.size() > 0) centroid /= static_cast<float>(hull.vertices.size());
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    std::vector<Vec3> ring;
    const btConvexHullComputer::Edge* e = first;
    do {
      ring.push_back(bullet::FromBt(hull.vertices[e->getSourceVertex()]));
      e = e->getNextEdgeOfFace();
    } while (e != first);
    if (ring.size() < 3) continue;
    // A fan around ring[0]: a face of four corners gives (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
      triangles.push_back(ring[0]);
      triangles.push_back(ring[i]);
      triangles.push_back(ring[i + 1]);
    }
    Vec3 n = math::Normalized(math::Cross(ring[1] - ring[0], ring[2] - ring[0]));
    // The centroid is on the inner side of each face, so a normal pointing towards it is flipped.
    // The inside test in LocalClosestPoint relies on outward normals.
    if (glm::dot(n, centroid - ring[0]) > 0) n = -n;
    planes.emplace_back(n, glm::dot(n, ring[0]));
  }
}

// Takes every finite vertex, even one that no triangle uses, so such a vertex also shapes the
// hull.
std::vector<Vec3> ScaledVertices(const Mesh& mesh, const Vec3& scale) {
  std::vector<Vec3> out;
  out.reserve(mesh.vertexCount());
  for (const Vec3& v : mesh.vertices())
    if (Finite(v)) out.push_back(v * scale);
  return out;
}
}  // namespace

// Bullet keeps raw pointers into this data and does not copy it, so it must outlive the shape
// built from it, and the vectors must not grow once array is made. LocalOverlapsSphere compares
// source, version and scale to see whether the shape is still current.
struct MeshCollider::BulletMesh {
  std::vector<btScalar> vertices;  // x, y, z per vertex, scaled
  std::vector<int> indices;        // three per triangle, every one valid
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btTriangleInfoMap> edges;  // smooths contacts across shared triangle edges
  const Mesh* source = nullptr;
  uint64_t version = 0;
  Vec3 scale{0.0f};
};

// Defined here because destroying the unique_ptr to BulletMesh needs the complete type, which the
// header only declares.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// Holds the version as well as the pointer, so geometry edited in place on the same mesh still
// changes the key.
Collider::ShapeKey MeshCollider::shapeKey() const {
  const Mesh* m = mesh_.get();
  return ShapeKey{Vec3(0.0f), Vec3(0.0f), m, m ? m->version() : 0, convex_ ? 1 : 0};
}

std::vector<Vec3> MeshCollider::ScaledTriangles(const Vec3& scale, bool report) const {
  std::vector<Vec3> out;
  const Mesh* mesh = mesh_.get();
  if (!mesh) return out;
  const std::vector<Vec3>& v = mesh->vertices();
  size_t skipped = 0;
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<uint32_t>& idx = mesh->GetTriangles(s);
    // An incomplete triple at the end is ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
      // The range checks must come first, since Finite reads the vertices.
      if (a >= v.size() || b >= v.size() || c >= v.size() || !Finite(v[a]) || !Finite(v[b]) || !Finite(v[c])) {
        ++skipped;
        continue;
      }
      out.push_back(v[a] * scale);
      out.push_back(v[b] * scale);
      out.push_back(v[c] * scale);
    }
  }
  // BuildShape passes true and Query passes false, so queries do not repeat the warning.
  if (report && skipped > 0)
    Log::Warning(fmt::format("Mesh collider of '{}': {} triangles of mesh '{}' name missing or broken vertices "
                             "and are left out",
                             name(), skipped, mesh->name()),
                 this);
  return out;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool solidHull) {
  // Cleared first, so a hull or a failed build leaves no triangle data behind and
  // LocalOverlapsSphere falls back to the base test.
  bulletMesh_.reset();
  const Mesh* mesh = mesh_.get();
  if (!mesh) return nullptr;
  if (convex_ || solidHull) {
    if (!convex_)
      Log::Warning(fmt::format("Mesh collider of '{}' moves with a dynamic body: it collides as the convex hull "
                               "of mesh '{}'",
                               name(), mesh->name()),
                   this);
    std::vector<Vec3> corners, triangles;
    std::vector<Vec4> planes;
    BuildHull(ScaledVertices(*mesh, scale), corners, triangles, planes);
    // The triangles only show that a hull with faces came out; the shape itself takes the corners.
    if (triangles.empty()) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
    // points.
    for (const Vec3& p : corners) hull->addPoint(bullet::ToBt(p), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
  }

  std::vector<Vec3> corners = ScaledTriangles(scale, true);
  if (corners.empty()) return nullptr;
  auto data = std::make_unique<BulletMesh>();
  data->vertices.reserve(corners.size() * 3);
  data->indices.reserve(corners.size());
  // Triangles share no corners, so the indices just count up: 2 triangles give 6 corners, 18
  // scalars and indices 0 to 5.
  for (size_t i = 0; i < corners.size(); ++i) {
    data->vertices.insert(data->vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
    data->indices.push_back(static_cast<int>(i));
  }
  // Made only after both vectors are full, because a later reallocation would leave its pointers
  // dangling. Strides are in bytes.
  data->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(corners.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(corners.size()), data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
  data->edges = std::make_unique<btTriangleInfoMap>();
  // Finds neighbouring triangles by corner position, so it works although they share no indices.
  btGenerateInternalEdgeInfo(shape.get(), data->edges.get());
  data->source = mesh;
  data->version = mesh->version();
  data->scale = scale;
  // Moving the pointer leaves the struct where it is, so the addresses held by the shape stay
  // valid.
  bulletMesh_ = std::move(data);
  return shape;
}

// There is one cache entry, so a call with another scale, or after a mesh change, overwrites what
// an earlier reference shows.
const MeshCollider::QueryGeometry& MeshCollider::Query(const Vec3& scale) const {
  const Mesh* mesh = mesh_.get();
  uint64_t version = mesh ? mesh->version() : 0;
  if (query_.mesh == mesh && query_.version == version && query_.scale == scale && query_.hull == convex_)
    return query_;
  // Stores the new key with empty geometry, so a missing mesh yields no triangles and default
  // bounds.
  query_ = QueryGeometry{mesh, version, scale, convex_, {}, {}, Bounds()};
  if (!mesh) return query_;
  if (convex_) {
    std::vector<Vec3> corners;
    BuildHull(ScaledVertices(*mesh, scale), corners, query_.triangles, query_.planes);
  }
  else
    query_.triangles = ScaledTriangles(scale, false);
  if (!query_.triangles.empty()) {
    Vec3 lo = query_.triangles[0], hi = query_.triangles[0];
    for (const Vec3& p : query_.triangles) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    query_.bounds = Bounds::FromMinMax(lo, hi);
  }
  return query_;
}

Vec3 MeshCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const {
  const QueryGeometry& q = Query(scale);
  inside = false;
  if (q.hull && !q.planes.empty()) {
    constexpr float kOnFace = 1e-6f;  // metres: a point on a face counts as inside
    inside = true;
    // One plane with the point in front of it settles the matter. For normal (0, 1, 0) and offset
    // 1, a point at y = 0.5 gives -0.5 and passes, while y = 1.2 gives 0.2 and is outside.
    for (const Vec4& plane : q.planes)
      if (glm::dot(Vec3(plane), p) - plane.w > kOnFace) {
        inside = false;
        break;
      }
    if (inside) return p;
  }
  return NearestOnTriangles(q.triangles, p);
}

bool MeshCollider::LocalOverlapsSphere(const Vec3& p, float radius, const Vec3& scale) const {
  const BulletMesh* built = bulletMesh_.get();
  const Mesh* mesh = mesh_.get();
  auto* bvh = dynamic_cast<btBvhTriangleMeshShape*>(builtShape());
  // The tree answers only for what it was built from; if the mesh, version, scale or convex flag
  // has changed since, the base class test is used.
  bool usable = bvh && built && mesh && built->source == mesh && built->version == mesh->version() &&
                built->scale == scale && !convex_;
  if (!usable) return Collider::LocalOverlapsSphere(p, radius, scale);

  // Only the triangles whose boxes meet the sphere's box, through the shape's tree.
  struct Touch : btTriangleCallback {
    Vec3 center;
    float radiusSq;
    bool found = false;
    void processTriangle(btVector3* t, int, int) override {
      // Bullet goes on visiting triangles after a hit, so the remaining ones return at once.
      if (found) return;
      Vec3 q = shape_geometry::TriangleClosest(center, bullet::FromBt(t[0]), bullet::FromBt(t[1]), bullet::FromBt(t[2]));
      found = math::SqrMagnitude(q - center) <= radiusSq;
    }
  } touch;
  touch.center = p;
  touch.radiusSq = radius * radius;
  bvh->processAllTriangles(&touch, bullet::ToBt(p - Vec3(radius)), bullet::ToBt(p + Vec3(radius)));
  return touch.found;
}

Bounds MeshCollider::LocalBounds(const Vec3& scale) const { return Query(scale).bounds; }

void MeshCollider::Bind(TypeBuilder<MeshCollider>& t) {
  t.Field("sharedMesh", &MeshCollider::mesh_);
  t.Field("convex", &MeshCollider::convex_);
}

SKATE_REGISTER_TYPE(MeshCollider)

}  // namespace engine
