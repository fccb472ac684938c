#pragma once
// A triangle mesh: vertices with normals and a first UV set, and sub-meshes of 32-bit indices (three
// per triangle). Meshes are assets: shared by path, or made at run time (Mesh::Create) and kept by the
// world's asset store until World::Destroy frees them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class World;

// One sub-mesh's indices as the data files carry them (the registry has no unsigned type). In memory
// the mesh keeps uint32 indices.
struct SubMeshData : Record {
  SKATE_TYPE(SubMeshData, Record)
  std::vector<int> indices;

  static void Bind(TypeBuilder<SubMeshData>& t);
};

class Mesh;

// One piece of a combine: a mesh, which of its sub-meshes to take and where to put it.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Mat4 transform{1.0f};  // source mesh frame -> combined mesh frame
};

class Mesh : public DataAsset {
  SKATE_TYPE(Mesh, DataAsset)

 public:
  // A new empty mesh kept by the world until it is destroyed.
  static Mesh& Create(World& world, std::string name = "");

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  // Setting the vertices also recomputes the bounds.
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
  size_t indexCount() const;
  size_t triangleCount() const;

  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  void Clear();

  // Replaces this mesh's content with the given pieces, each transformed by its matrix (when
  // useMatrices). Every piece brings all its source's vertices and the indices of its chosen
  // sub-mesh; mergeSubMeshes puts all indices in one sub-mesh, otherwise each piece is a sub-mesh of
  // its own, in order. Normals turn with the matrices (and are renormalised); a mirroring matrix
  // flips its piece's winding so that the faces keep facing out. Pieces without normals or UVs get
  // zeros where other pieces have them. A piece without a mesh or with a sub-mesh the mesh does not
  // have is skipped with a warning. The bounds are recomputed.
  void CombineMeshes(std::span<const CombineInstance> pieces, bool mergeSubMeshes = true, bool useMatrices = true);

  // Bumped by every change of the geometry; users that build from the mesh (colliders) compare it.
  // Unique across all meshes, so a new mesh never repeats the version of another (say, a freed mesh
  // whose memory it took over).
  uint64_t version() const { return version_; }

  // The data files' form of the sub-meshes.
  std::vector<SubMeshData> subMeshData() const;
  // Throws ReflectError on a negative index (the mesh is left unchanged).
  void setSubMeshData(const std::vector<SubMeshData>& data);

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
