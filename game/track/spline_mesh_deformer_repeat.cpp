// The two repeating modes: rigid copies at evenly spaced parameters (Repeat), and copies bent one
// after another over equal shares of the range (BendAndRepeat).

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/value_traits.h"
#include "game/track/mesh_log_text.h"
#include "game/track/spline_mesh_deformer.h"

namespace skate {

using engine::Log;
using engine::Mat4;
using engine::Mesh;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// The product is taken in 64 bits so that it cannot wrap before the test. 50,000 copies of 100,000
// vertices make 5,000,000,000, which is refused; in 32 bits it would wrap to 705,032,704 and pass.
bool SplineMeshDeformer::FitsIndexRange(size_t verticesPerCopy, int copies) const {
  const uint64_t total = static_cast<uint64_t>(verticesPerCopy) * static_cast<uint64_t>(copies);
  if (total <= std::numeric_limits<uint32_t>::max()) return true;
  Log::Warning(fmt::format("❌ {} copies of {} vertices are more than 32-bit indices can reach - nothing built!",
                           copies, verticesPerCopy),
               this);
  return false;
}

// Shared by the render mesh and the collider, so both place their copies alike. count must be at
// least 1, because it is the divisor below, and splineContainer must be set.
std::vector<Mat4> SplineMeshDeformer::RepeatMatrices(int count, const MeshFrame& m, const Vec3& scale) const {
  const engine::Transform& container = splineContainer->transform();
  const Mat4 containerToWorld = container.localToWorldMatrix();
  // The combined mesh hangs on this object, so the world placements are brought back into its
  // local space at the end.
  const Mat4 worldToLocal = transform().worldToLocalMatrix();
  // Turns the mesh's forward axis onto +z, which the look rotation then turns onto the tangent.
  const Quat alignForward = math::FromToRotation(m.f, math::kForward);
  const Quat extra = math::Euler(rotationOffset);
  std::vector<Mat4> matrices;
  matrices.reserve(static_cast<size_t>(count) + 1);
  // count + 1 copies: copy j sits at t = j / count, so the last one starts at the range's end.
  for (int j = 0; j <= count; ++j) {
    // With count = 4 the values before the remap are 0, 0.25, 0.5, 0.75 and 1, which makes five
    // copies.
    const float t = RemapToRange(static_cast<float>(j) / static_cast<float>(count));
    const SplineFrame s = FrameAt(t);
    const Vec3 P = ApplyDeformOffset(s.P, s.T, s.U, s.R);
    // Read from right to left: rotationOffset turns the mesh about its own axes first, then its
    // forward axis goes to +z, and last +z goes to the tangent. Another order would turn the
    // offset about different axes.
    const Quat Q = math::LookRotation(s.T, s.U) * alignForward * extra;
    // The copy's lowest point along the forward axis sits on the spline point.
    const Vec3 position = math::TransformPoint(containerToWorld, P) + math::Rotate(Q, -m.f * m.aMin);
    matrices.push_back(worldToLocal * math::TRS(position, Q, scale));
  }
  return matrices;
}

void SplineMeshDeformer::RepeatMeshAlongSpline() {
  // Checked before a mesh is created, so a missing filter leaves the current result alone.
  // baseMesh, splineContainer and currentSpline_ are used without a check and must be set by the
  // caller.
  if (!meshFilter_) {
    Log::Error(engine::TypeOf<engine::MeshFilter>()->name() + " is null!", this);
    return;
  }
  const int count = CopyCount(repeatCount);
  if (!FitsIndexRange(originalVertices_.size(), count + 1)) return;
  Mesh& mesh = Mesh::Create(world(), "Deformed_Repeat_" + baseMesh->name());
  deformedMesh_ = &mesh;

  // Used only in the log line; the placement works with parameters, not with this length.
  const float splineLength = useSplineRange ? rangeLength_ : currentSpline_->GetLength();
  const MeshFrame m = MeshFrameOf(originalVertices_);
  Log::Info(fmt::format("🔁 Repeating {} times", count), this);
  Log::Info(fmt::format("📏 Mesh length: {:.3f}, Spline: {:.3f} (Range: {})", m.aMax - m.aMin, splineLength,
                        mesh_text::Bool(useSplineRange)),
            this);
  Log::Info(fmt::format("📍 Pivot: {}, Scale from pivot: {}", mesh_text::Vec(calculatedPivot_),
                        mesh_text::Bool(scaleFromPivot)),
            this);

  // With the pivot in use the scale goes into a temporary copy of the cache; otherwise the copies are
  // the base mesh itself, scaled by their matrices.
  std::unique_ptr<Mesh> scaled;
  const Mesh* source = baseMesh.get();
  if (scaleFromPivot) {
    scaled = std::make_unique<Mesh>();
    std::vector<Vec3> vertices(originalVertices_.size());
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = ApplyPivotOffset(originalVertices_[i], calculatedPivot_);
    scaled->setVertices(std::move(vertices));
    scaled->setNormals(originalNormals_);
    scaled->setUV(originalUVs_);
    // The submeshes have to exist before triangles can be assigned to them by number.
    scaled->setSubMeshCount(originalSubMeshCount_);
    for (size_t s = 0; s < originalSubMeshTriangles_.size(); ++s)
      scaled->SetTriangles(originalSubMeshTriangles_[s], static_cast<int>(s));
    source = scaled.get();
  }

  // Same rule as in the collider: the scale is either in the temporary vertices or in the
  // matrices, never in both.
  const std::vector<Mat4> matrices = RepeatMatrices(count, m, scaleFromPivot ? Vec3(1.0f) : scaleMultiplier);
  std::vector<engine::CombineInstance> pieces;
  pieces.reserve(matrices.size());
  for (const Mat4& matrix : matrices) pieces.push_back({source, 0, matrix});
  // Pieces are not merged, so each one stays a submesh of its own. They point at the source, which
  // must stay alive until this call returns.
  mesh.CombineMeshes(pieces, /*mergeSubMeshes=*/false, /*useMatrices=*/true);
  if (recalculateNormals) mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  meshFilter_->setSharedMesh(&mesh);
  scaled.reset();
  Log::Info(fmt::format("✅ Repeat complete: {} submeshes, Pivot-scaled: {}", mesh.subMeshCount(),
                        mesh_text::Bool(scaleFromPivot)),
            this);
}

void SplineMeshDeformer::BendAndRepeatMesh() {
  if (!meshFilter_) {
    Log::Error(engine::TypeOf<engine::MeshFilter>()->name() + " is null!", this);
    return;
  }
  // An incomplete submesh cache is filled again on the spot, and the build goes on if that yields
  // at least one submesh.
  if (originalSubMeshCount_ == 0 || !subMeshListCached_ || originalSubMeshTriangles_.empty()) {
    Log::Error("❌ SubMesh data not cached!", this);
    CacheOriginalMesh();
    if (originalSubMeshCount_ == 0) {
      Log::Error("❌ Cannot proceed - mesh has no submeshes!", this);
      return;
    }
  }
  const int count = CopyCount(repeatCount);
  // count segments, without the extra copy at the end that Repeat has.
  if (!FitsIndexRange(originalVertices_.size(), count)) return;
  Mesh& mesh = Mesh::Create(world(), "Deformed_BendRepeat_" + baseMesh->name());
  deformedMesh_ = &mesh;

  Log::Info(fmt::format("🔁🎯 Bend and Repeat: {} segments, {} submeshes (Range: {})", count, originalSubMeshCount_,
                        mesh_text::Bool(useSplineRange)),
            this);
  Log::Info(fmt::format("📍 Pivot: {}, Scale from pivot: {}", mesh_text::Vec(calculatedPivot_),
                        mesh_text::Bool(scaleFromPivot)),
            this);

  const MeshFrame m = MeshFrameOf(originalVertices_);
  std::vector<Vec3> vertices, normals;
  std::vector<float> along;
  // Writes the vertices segment after segment, and along gets one value per vertex. The UV and
  // index loops below rely on that layout.
  BendRepeatVertices(Source{&originalVertices_, &originalNormals_, calculatedPivot_, scaleMultiplier}, m, count,
                     vertices, normals, &along);

  // One UV per vertex whenever the source has any (zero where it has none for a vertex).
  std::vector<Vec2> uvs;
  if (!originalUVs_.empty()) {
    // preserveUVs wins: stretching takes place only when it is off.
    const bool stretched = !preserveUVs && stretchUVsAlongSpline;
    const size_t perCopy = originalVertices_.size();
    uvs.assign(vertices.size(), Vec2(0.0f));
    for (size_t k = 0; k < uvs.size(); ++k) {
      // Finds the source vertex for an output vertex: with 100 vertices per copy, vertex 207 takes
      // the UV of source vertex 7. A source vertex beyond the UV list keeps zero.
      const size_t j = k % perCopy;
      if (j >= originalUVs_.size()) continue;
      const Vec2 uv = originalUVs_[j];
      // Stretching keeps u and replaces v by the position along the spline: at 0.5 with a tiling
      // of 4, v becomes 2. Otherwise both parts are just tiled.
      uvs[k] = stretched ? Vec2(uv.x * uvTiling, along[k] * uvTiling) : uv * uvTiling;
    }
  }

  // Each segment appends every submesh's indices, moved to that segment's vertices.
  std::vector<std::vector<uint32_t>> subMeshes(originalSubMeshTriangles_.size());
  const auto perCopy = static_cast<uint32_t>(originalVertices_.size());
  for (size_t s = 0; s < subMeshes.size(); ++s) {
    const std::vector<uint32_t>& in = originalSubMeshTriangles_[s];
    subMeshes[s].reserve(in.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // With 100 vertices per copy, segment 2 starts at 200, so source index 7 becomes 207.
      // FitsIndexRange above has made sure that this cannot overflow.
      const uint32_t base = perCopy * static_cast<uint32_t>(i);
      for (uint32_t index : in) subMeshes[s].push_back(index + base);
    }
  }
  // Logged before the moves below, which empty these containers.
  Log::Info(fmt::format("📊 Total vertices: {}, Total submeshes: {}", vertices.size(), subMeshes.size()), this);

  mesh.setVertices(std::move(vertices));
  mesh.setSubMeshCount(originalSubMeshCount_);
  // An empty submesh is skipped but keeps its number, so those after it do not shift.
  for (size_t s = 0; s < subMeshes.size(); ++s)
    if (!subMeshes[s].empty()) mesh.SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
  if (!uvs.empty()) mesh.setUV(std::move(uvs));
  // Recalculated normals replace the bent ones; without that option the bent ones are used if the
  // source had any.
  if (recalculateNormals)
    mesh.RecalculateNormals();
  else if (!normals.empty())
    mesh.setNormals(std::move(normals));
  mesh.RecalculateBounds();
  meshFilter_->setSharedMesh(&mesh);
  Log::Info(fmt::format("✅ Bend+Repeat complete: Pivot-scaled: {}", mesh_text::Bool(scaleFromPivot)), this);
}

}  // namespace skate
