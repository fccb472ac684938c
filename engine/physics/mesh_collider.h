#pragma once
// A mesh collider: the triangles of a shared mesh (all sub-meshes), or their convex hull when
// `convex` is set. The shape is rebuilt when another mesh is set or the mesh's geometry changes
// (its version). A non-convex mesh is a surface: it collides with convex shapes but not with other
// meshes, and a dynamic body uses its convex hull instead.

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider final : public Collider {
  SKATE_TYPE(MeshCollider, Collider)

 public:
  MeshCollider();
  ~MeshCollider() override;

  Mesh* sharedMesh() const { return mesh_.get(); }
  void setSharedMesh(Mesh* mesh) {
    mesh_ = mesh;
    Changed();
  }
  bool convex() const { return convex_; }
  void setConvex(bool on) {
    convex_ = on;
    Changed();
  }

  static void Bind(TypeBuilder<MeshCollider>& t);

 protected:
  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool solidHull) override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const override;
  bool LocalOverlapsSphere(const Vec3& p, float radius, const Vec3& scale) const override;
  Bounds LocalBounds(const Vec3& scale) const override;
  bool isSolidVolume() const override { return convex_; }
  bool followsAsset() const override { return true; }

 private:
  struct BulletMesh;  // the vertex and index copies a built triangle shape reads
  // Scaled triangles (and, for a convex collider, its hull) for the exact queries; rebuilt when the
  // mesh, its version, the scale or the convex flag differ from what it was made for.
  struct QueryGeometry {
    const Mesh* mesh = nullptr;
    uint64_t version = 0;
    Vec3 scale{0.0f};
    bool hull = false;
    std::vector<Vec3> triangles;  // three corners each
    std::vector<Vec4> planes;     // hull faces: outward normal and offset (n·p = w on the face)
    Bounds bounds;
  };
  const QueryGeometry& Query(const Vec3& scale) const;
  // The mesh's triangles with valid indices, scaled; logs the ones it leaves out.
  std::vector<Vec3> ScaledTriangles(const Vec3& scale, bool report) const;

  Ref<Mesh> mesh_;
  bool convex_ = false;
  std::unique_ptr<BulletMesh> bulletMesh_;
  mutable QueryGeometry query_;
};

}  // namespace engine
