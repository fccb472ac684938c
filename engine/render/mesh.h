#pragma once
// A triangle mesh: vertices with normals and a first UV set, and sub-meshes of 32-bit indices (three
// per triangle). Meshes are assets: shared by path, or made at run time and kept by the world.

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace engine {

class Mesh : public DataAsset {
  SKATE_TYPE(Mesh, DataAsset)

 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  void setVertices(std::vector<Vec3> v);
  void setNormals(std::vector<Vec3> n);
  void setUV(std::vector<Vec2> uv);
  size_t vertexCount() const { return vertices_.size(); }

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void setSubMeshCount(int count);
  // Indices of one sub-mesh; setting sub-mesh i beyond the count grows it.
  const std::vector<uint32_t>& GetTriangles(int subMesh) const;
  void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
  // All sub-meshes' indices, in order.
  std::vector<uint32_t> triangles() const;
  size_t triangleCount() const;

  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  void Clear();

  // Bumped by every change of the geometry; users that build from the mesh (colliders) compare it.
  uint64_t version() const { return version_; }

  static void Bind(TypeBuilder<Mesh>& t);

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<std::vector<uint32_t>> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
