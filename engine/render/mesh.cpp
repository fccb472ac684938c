/*
 * Holds triangle geometry and derives bounds, normals and combined meshes from it. Changes to
 * vertices, normals or indices go through methods that end by drawing a new version number, which
 * is how users of the mesh notice them. Operations that can fail or that may read the mesh they
 * write build their result in local vectors first and move it into the members at the end. Data
 * files reach the same setters through accessor fields, so loading also refreshes the bounds and
 * version.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <atomic>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/accessor_field.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// Versions are drawn from one counter for all meshes: a mesh built where a freed one stood (at the
// same address) never shows a version its predecessor had, so users that key on the mesh and its
// version (colliders) see the change.
uint64_t NextVersion() {
  // The increment comes first, so the first version drawn is 1 and 0 is left to meshes that were
  // never changed. Being atomic, it gives distinct numbers to concurrent callers too.
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

void SubMeshData::Bind(TypeBuilder<SubMeshData>& t) { t.Field("indices", &SubMeshData::indices); }

SKATE_REGISTER_TYPE(SubMeshData)

Mesh& Mesh::Create(World& world, std::string name) {
  auto made = std::make_unique<Mesh>();
  made->setName(std::move(name));
  return static_cast<Mesh&>(*world.assets().Keep(std::move(made)));
}

void Mesh::setVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  // Must follow the move, since it reads the new vertices.
  RecalculateBounds();
  version_ = NextVersion();
}
void Mesh::setNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  version_ = NextVersion();
}
// Leaves the version as it was: texture coordinates do not alter the shape that colliders build
// from.
void Mesh::setUV(std::vector<Vec2> uv) { uv_ = std::move(uv); }

void Mesh::setSubMeshCount(int count) {
  // Shrinking drops sub-meshes from the end with their indices; growing adds empty ones.
  subMeshes_.resize(static_cast<size_t>(std::max(0, count)));
  version_ = NextVersion();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
  // The function returns a reference, so the empty answer needs storage that outlives the call.
  static const std::vector<uint32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
  if (subMesh < 0) return;
  // Any gap is filled with empty sub-meshes: setting number 3 on a mesh that has one leaves
  // numbers 1 and 2 empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  version_ = NextVersion();
}

std::vector<uint32_t> Mesh::triangles() const {
  std::vector<uint32_t> all;
  all.reserve(indexCount());
  for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

size_t Mesh::indexCount() const {
  size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return n;
}

size_t Mesh::triangleCount() const {
  size_t n = 0;
  // Divided per sub-mesh, since triangles do not span two of them: 4 and 5 indices give 1 + 1 = 2,
  // not 9 / 3 = 3.
  for (const auto& s : subMeshes_) n += s.size() / 3;
  return n;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
  for (const auto& s : subMeshes_) {
    // The bound leaves out one or two trailing indices that do not complete a triangle.
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
      // Indices are not checked when they are set, so a triangle that points past the vertices is
      // passed over here.
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Clockwise triangles face the viewer in a left-handed frame: (b - a) x (c - a) points out.
      Vec3 face = math::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      // The cross product is left unnormalised because its length is twice the triangle's area,
      // which supplies the weighting: legs of 2 and 3 at a right angle add a vector of length 6.
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (Vec3& v : n) v = math::Normalized(v);
  normals_ = std::move(n);
  version_ = NextVersion();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  version_ = NextVersion();
}

void Mesh::CombineMeshes(std::span<const CombineInstance> pieces, bool mergeSubMeshes, bool useMatrices) {
  // The first pass picks the usable pieces and totals their vertices; the second builds from that
  // list alone.
  std::vector<const CombineInstance*> used;
  bool anyNormals = false, anyUV = false;
  size_t vertexTotal = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const CombineInstance& p = pieces[i];
    if (!p.mesh) {
      Log::Warning(fmt::format("[Mesh] CombineMeshes: piece {} has no mesh; skipped", i), this);
      continue;
    }
    if (p.subMeshIndex < 0 || p.subMeshIndex >= p.mesh->subMeshCount()) {
      Log::Warning(fmt::format("[Mesh] CombineMeshes: piece {} asks for sub-mesh {} of '{}', which has {}; skipped", i,
                               p.subMeshIndex, p.mesh->name(), p.mesh->subMeshCount()),
                   this);
      continue;
    }
    used.push_back(&p);
    vertexTotal += p.mesh->vertexCount();
    anyNormals = anyNormals || !p.mesh->normals().empty();
    anyUV = anyUV || !p.mesh->uv().empty();
  }

  // Built aside first: a piece may be this very mesh.
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  // Sub-meshes are numbered by used pieces: if piece 1 of three is skipped, piece 2 becomes
  // sub-mesh 1. With no usable piece there are none, and the mesh ends up empty.
  std::vector<std::vector<uint32_t>> subMeshes(mergeSubMeshes ? (used.empty() ? 0 : 1) : used.size());
  vertices.reserve(vertexTotal);
  if (anyNormals) normals.reserve(vertexTotal);
  if (anyUV) uv.reserve(vertexTotal);

  for (size_t k = 0; k < used.size(); ++k) {
    const CombineInstance& p = *used[k];
    const Mesh& src = *p.mesh;
    const Mat4 m = useMatrices ? p.transform : Mat4(1.0f);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
    // Taken before this piece's vertices are added, it shifts the piece's indices to their new
    // place: after a first piece of 4 vertices, index 0 becomes 4.
    const auto base = static_cast<uint32_t>(vertices.size());
    const size_t n = src.vertexCount();
    for (size_t i = 0; i < n; ++i) {
      vertices.push_back(math::TransformPoint(m, src.vertices_[i]));
      if (anyNormals)
        normals.push_back(i < src.normals_.size() ? math::Normalized(normalMatrix * src.normals_[i]) : Vec3(0.0f));
      if (anyUV) uv.push_back(i < src.uv_.size() ? src.uv_[i] : Vec2(0.0f));
    }
    // A negative determinant means an odd number of mirrored axes; two mirrored axes amount to a
    // rotation and need no swap.
    const bool mirrored = glm::determinant(Mat3(m)) < 0.0f;
    std::vector<uint32_t>& out = subMeshes[mergeSubMeshes ? 0 : k];
    const std::vector<uint32_t>& in = src.subMeshes_[static_cast<size_t>(p.subMeshIndex)];
    out.reserve(out.size() + in.size());
    // Swapping two corners of each triangle restores the winding that a mirror reverses.
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
      out.push_back(in[i] + base);
      out.push_back(in[mirrored ? i + 2 : i + 1] + base);
      out.push_back(in[mirrored ? i + 1 : i + 2] + base);
    }
    // Leftover indices that form no whole triangle are carried over unswapped.
    for (; i < in.size(); ++i) out.push_back(in[i] + base);
  }

  // Only now may the members change, as all the sources have been read.
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uv_ = std::move(uv);
  subMeshes_ = std::move(subMeshes);
  RecalculateBounds();
  version_ = NextVersion();
}

std::vector<SubMeshData> Mesh::subMeshData() const {
  std::vector<SubMeshData> out(subMeshes_.size());
  for (size_t s = 0; s < subMeshes_.size(); ++s)
    out[s].indices.assign(subMeshes_[s].begin(), subMeshes_[s].end());
  return out;
}

void Mesh::setSubMeshData(const std::vector<SubMeshData>& data) {
  // Filled aside so that a throw halfway leaves the current sub-meshes and version untouched.
  std::vector<std::vector<uint32_t>> subMeshes(data.size());
  for (size_t s = 0; s < data.size(); ++s) {
    subMeshes[s].reserve(data[s].indices.size());
    for (int i : data[s].indices) {
      if (i < 0) throw ReflectError(fmt::format("Mesh sub-mesh {} holds the negative index {}", s, i));
      subMeshes[s].push_back(static_cast<uint32_t>(i));
    }
  }
  subMeshes_ = std::move(subMeshes);
  version_ = NextVersion();
}

void Mesh::Bind(TypeBuilder<Mesh>& t) {
  AccessorField<std::vector<Vec3>>(t, "vertices", &Mesh::vertices, &Mesh::setVertices);
  AccessorField<std::vector<Vec3>>(t, "normals", &Mesh::normals, &Mesh::setNormals);
  AccessorField<std::vector<Vec2>>(t, "uv", &Mesh::uv, &Mesh::setUV);
  AccessorField<std::vector<SubMeshData>>(t, "subMeshes", &Mesh::subMeshData, &Mesh::setSubMeshData);
  t.Method("RecalculateBounds", &Mesh::RecalculateBounds);
  t.Method("RecalculateNormals", &Mesh::RecalculateNormals);
  t.Method("Clear", &Mesh::Clear);
}

SKATE_REGISTER_TYPE(Mesh)

}  // namespace engine
