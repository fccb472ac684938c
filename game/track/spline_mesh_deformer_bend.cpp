// The vertex mapping that every bending step shares (render and collider, Bend and BendAndRepeat),
// and the Bend mode itself.

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/value_traits.h"
#include "game/track/mesh_log_text.h"
#include "game/track/spline_mesh_deformer.h"

namespace skate {

using engine::Bounds;
using engine::Log;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// Returns a default box for an empty list, so callers cannot tell that case from the result alone.
Bounds SplineMeshDeformer::BoundsOf(const std::vector<Vec3>& vertices) {
  if (vertices.empty()) return Bounds();
  // Starts as a zero-size box on the first vertex, so the result encloses vertices and nothing
  // else. A box started elsewhere would stay stretched to that point.
  Bounds b(vertices.front(), Vec3(0.0f));
  for (const Vec3& v : vertices) b.Encapsulate(v);
  return b;
}

// The axes come from `meshForwardAxis` and the extent from the vertices as given, before any pivot
// scaling. With forward (1, 0, 0), right is up x forward = (0, 0, -1) and up is forward x right =
// (0, 1, 0). An empty list keeps length 0, which the bending steps must not divide by.
SplineMeshDeformer::MeshFrame SplineMeshDeformer::MeshFrameOf(const std::vector<Vec3>& vertices) const {
  MeshFrame m;
  m.f = math::Normalized(meshForwardAxis);
  m.r = math::Normalized(math::Cross(math::kUp, m.f));
  m.u = math::Normalized(math::Cross(m.f, m.r));
  if (vertices.empty()) return m;
  m.aMin = m.aMax = glm::dot(vertices.front(), m.f);
  for (const Vec3& v : vertices) {
    const float a = glm::dot(v, m.f);
    m.aMin = std::min(m.aMin, a);
    m.aMax = std::max(m.aMax, a);
  }
  m.length = m.aMax - m.aMin;
  return m;
}

// Needs `currentSpline_` set and a `t` already mapped to the range. Right is up x tangent, the
// same order as in `MeshFrameOf`. Swapping it in one place only would mirror the mesh.
SplineMeshDeformer::SplineFrame SplineMeshDeformer::FrameAt(float t) const {
  SplineFrame s;
  Vec3 tangent, up;
  currentSpline_->Evaluate(t, s.P, tangent, up);
  s.T = math::Normalized(tangent);
  s.U = math::Normalized(up);
  s.R = math::Normalized(math::Cross(s.U, s.T));
  return s;
}

// Scales per mesh axis and leaves the pivot where it is: pivot y 1, vertex y 0 and scale y 2 give
// y -1. With `scaleFromPivot` off the vertex passes through unscaled, and `MapVertex` applies the
// scale along the spline's axes instead.
Vec3 SplineMeshDeformer::ApplyPivotOffsetWith(const Vec3& vertex, const Vec3& pivot, const Vec3& scale) const {
  if (!scaleFromPivot) return vertex;
  return pivot + (vertex - pivot) * scale;
}

Vec3 SplineMeshDeformer::ApplyPivotOffset(const Vec3& vertex, const Vec3& pivot) const {
  return ApplyPivotOffsetWith(vertex, pivot, scaleMultiplier);
}

Vec3 SplineMeshDeformer::ApplyDeformOffset(const Vec3& P, const Vec3& T, const Vec3& U, const Vec3& R) const {
  if (deformOffset == Vec3(0.0f)) return P;
  if (offsetInSplineSpace) return P + R * deformOffset.x + U * deformOffset.y + T * deformOffset.z;
  return P + deformOffset;  // the container's own axes, as P is in the container's frame
}

// Points go through world space: out of the container's frame, then into this object's. Directions
// use the two rotations alone, so neither object's scale nor position reaches the normals. Both
// transforms are read at the time of the call, so a later move of either object needs a rebuild.
SplineMeshDeformer::ToLocal SplineMeshDeformer::ContainerToLocal() const {
  const engine::Transform& container = splineContainer->transform();
  ToLocal m;
  m.points = transform().worldToLocalMatrix() * container.localToWorldMatrix();
  m.directions = math::Inverse(transform().rotation()) * container.rotation();
  return m;
}

float SplineMeshDeformer::BendSplineLength() const {
  return useSplineRange ? rangeLength_ : currentSpline_->GetLength();
}

// `BendVertices` passes this factor on for both cross-section axes. A 4 m mesh on a 20 m spline
// has stretch 5 and factor 0.2. The floor of 0.1 on the stretch caps the factor at 10 when the
// spline is very short. `meshLength` must not be zero.
float SplineMeshDeformer::VolumeFactor(float meshLength) const {
  if (!maintainVolume) return 1.0f;
  const float stretch = stretchToFit ? BendSplineLength() / meshLength : 1.0f;
  return 1.0f / std::max(stretch, 0.1f);
}

// `a` must be the vertex's own distance along `m.f`. The sideways and upward distances count from
// the mesh's origin, not from the pivot, so a vertex on the forward line through that origin lands
// on the spline itself, plus any deform offset.
Vec3 SplineMeshDeformer::MapVertex(const Vec3& pivoted, float a, const SplineFrame& s, const MeshFrame& m,
                                   float volume, const Vec3& scale, const ToLocal& toLocal) const {
  const Vec3 P = ApplyDeformOffset(s.P, s.T, s.U, s.R);
  // Removes the lengthwise part, which the choice of `s` already accounts for. With forward (0, 0,
  // 1), vertex (1, 2, 5) and a = 5 leave (1, 2, 0), so `z` is zero but for rounding.
  const Vec3 c = pivoted - m.f * a;
  const float x = glm::dot(c, m.r) * volume;
  const float y = glm::dot(c, m.u) * volume;
  const float z = glm::dot(c, m.f);
  const Vec3 q = P + s.R * (x * scale.x) + s.U * (y * scale.y) + s.T * (z * scale.z);
  return math::TransformPoint(toLocal.points, q);
}

// Reads the normal's parts along the mesh axes and rebuilds it on the spline's axes, a pure turn.
// The mesh scale and volume factor are not taken into account.
Vec3 SplineMeshDeformer::MapNormal(const Vec3& n, const SplineFrame& s, const MeshFrame& m,
                                   const ToLocal& toLocal) const {
  const Vec3 turned = s.R * glm::dot(n, m.r) + s.U * glm::dot(n, m.u) + s.T * glm::dot(n, m.f);
  return math::Normalized(math::Rotate(toLocal.directions, turned));
}

// Keeps the count and order of the source vertices, so the source's triangle lists and UVs still
// fit the result. `normals` always gets one entry per vertex, zero where the source has none.
// `m.length` must not be zero.
void SplineMeshDeformer::BendVertices(const Source& source, const MeshFrame& m, bool volume,
                                      std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
                                      std::vector<float>* ts) const {
  const std::vector<Vec3>& from = *source.vertices;
  const std::vector<Vec3>* fromNormals = source.normals;
  const size_t n = from.size();
  const ToLocal toLocal = ContainerToLocal();
  const float k = volume ? VolumeFactor(m.length) : 1.0f;
  const Vec3 scale = scaleFromPivot ? Vec3(1.0f) : source.scale;  // with the pivot, the scale is in v'
  vertices.assign(n, Vec3(0.0f));
  normals.assign(n, Vec3(0.0f));
  if (ts) ts->assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 v = ApplyPivotOffsetWith(from[i], source.pivot, source.scale);
    const float a = glm::dot(v, m.f);
    // `m` measures the unscaled mesh while `a` is taken after pivot scaling, so the ratio can
    // leave 0..1. A mesh from -2 to 2 scaled by 1.5 about 0 reaches a = 3, ratio 1.25, and the
    // clamp holds that vertex at the end of the range.
    const float t = RemapToRange(math::Clamp01((a - m.aMin) / m.length));
    const SplineFrame s = FrameAt(t);
    vertices[i] = MapVertex(v, a, s, m, k, scale, toLocal);
    if (fromNormals && i < fromNormals->size()) normals[i] = MapNormal((*fromNormals)[i], s, m, toLocal);
    if (ts) (*ts)[i] = t;
  }
}

// Writes copy after copy, so vertex j of copy i sits at i * source size + j, and index lists must
// be shifted by that much per copy. `count` must be at least 1. Unlike `BendVertices`, it leaves
// `normals` empty when the source has none, and it applies no volume factor.
void SplineMeshDeformer::BendRepeatVertices(const Source& source, const MeshFrame& m, int count,
                                            std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
                                            std::vector<float>* along) const {
  const std::vector<Vec3>& from = *source.vertices;
  const std::vector<Vec3>* fromNormals = source.normals;
  const bool anyNormals = fromNormals && !fromNormals->empty();
  const ToLocal toLocal = ContainerToLocal();
  const Vec3 scale = scaleFromPivot ? Vec3(1.0f) : source.scale;
  const size_t total = from.size() * static_cast<size_t>(count);
  vertices.clear();
  normals.clear();
  vertices.reserve(total);
  if (anyNormals) normals.reserve(total);
  if (along) along->clear();
  for (int i = 0; i < count; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(count);
    // The width is the difference of neighbouring starts, so the end of one copy meets the start
    // of the next. With 4 copies, copy 1 starts at 0.25 with width 0.25, and its middle (lambda
    // 0.5) lands at 0.375 before range mapping.
    const float w = static_cast<float>(i + 1) / static_cast<float>(count) - t0;
    for (size_t j = 0; j < from.size(); ++j) {
      const Vec3 v = ApplyPivotOffsetWith(from[j], source.pivot, source.scale);
      const float a = glm::dot(v, m.f);
      const float lambda = (a - m.aMin) / m.length;
      // The inner clamp keeps a scaled vertex inside its own copy's stretch; the outer one catches
      // rounding past 1.
      const float t = RemapToRange(math::Clamp01(t0 + w * math::Clamp01(lambda)));
      const SplineFrame s = FrameAt(t);
      vertices.push_back(MapVertex(v, a, s, m, 1.0f, scale, toLocal));
      // A source whose normals do not cover every vertex still gets one normal per vertex (zero
      // where it has none), so that each copy's normals stay on that copy's vertices.
      if (anyNormals)
        normals.push_back(j < fromNormals->size() ? MapNormal((*fromNormals)[j], s, m, toLocal) : Vec3(0.0f));
      // Uses the unclamped lambda and skips the range mapping, so it can differ from `t`. In copy
      // 1 of 4, lambda 1.2 gives 0.55 here, while the vertex itself is held at 0.5.
      if (along) along->push_back((static_cast<float>(i) + lambda) / static_cast<float>(count));
    }
  }
}

// Relies on the cached base mesh, pivot, spline and range being current, as it refreshes none of
// them. The filter is checked before a mesh is created, so the early return leaves nothing behind.
void SplineMeshDeformer::BendMeshAlongSpline() {
  if (!meshFilter_) {
    Log::Error(engine::TypeOf<engine::MeshFilter>()->name() + " is null!", this);
    return;
  }
  // Nothing here destroys the previous result, so that has to happen before `deformedMesh_` is
  // overwritten.
  Mesh& mesh = Mesh::Create(world(), "Deformed_Bend_" + baseMesh->name());
  deformedMesh_ = &mesh;

  const float splineLength = BendSplineLength();
  const MeshFrame m = MeshFrameOf(originalVertices_);
  Log::Info(fmt::format("📏 Mesh bounds: [{:.3f}, {:.3f}], Length: {:.3f}", m.aMin, m.aMax, m.length), this);
  Log::Info(fmt::format("📏 Spline length: {:.3f} (Range: {})", splineLength, mesh_text::Bool(useSplineRange)), this);
  Log::Info(fmt::format("📍 Pivot: {}, Scale from pivot: {}", mesh_text::Vec(calculatedPivot_),
                        mesh_text::Bool(scaleFromPivot)),
            this);

  std::vector<Vec3> vertices, normals;
  std::vector<float> ts;
  BendVertices(Source{&originalVertices_, &originalNormals_, calculatedPivot_, scaleMultiplier}, m, true, vertices,
               normals, &ts);

  std::vector<Vec2> uvs;
  if (!originalUVs_.empty()) {
    // Sized from `vertices`, so this must run before they are moved into the mesh.
    uvs.assign(vertices.size(), Vec2(0.0f));
    const bool stretched = !preserveUVs && stretchUVsAlongSpline;
    for (size_t i = 0; i < uvs.size() && i < originalUVs_.size(); ++i) {
      const Vec2 uv = originalUVs_[i];
      // `ts` holds range-mapped parameters: on a range from 0.25 to 0.75 with tiling 4, the second
      // coordinate runs from 1 to 3. Tiling also applies when `preserveUVs` is on.
      uvs[i] = stretched ? Vec2(uv.x * uvTiling, ts[i] * uvTiling) : uv * uvTiling;
    }
  }

  mesh.setVertices(std::move(vertices));
  mesh.setSubMeshCount(originalSubMeshCount_);
  for (int s = 0; s < originalSubMeshCount_ && s < static_cast<int>(originalSubMeshTriangles_.size()); ++s)
    mesh.SetTriangles(originalSubMeshTriangles_[static_cast<size_t>(s)], s);
  if (!uvs.empty()) mesh.setUV(std::move(uvs));
  // Recalculating needs the vertices and triangles already set, and it discards the mapped
  // normals, which do not reflect uneven scaling.
  if (recalculateNormals)
    mesh.RecalculateNormals();
  else
    mesh.setNormals(std::move(normals));
  mesh.RecalculateBounds();
  // Handed to the filter last, once the mesh is completely filled.
  meshFilter_->setSharedMesh(&mesh);
  Log::Info(fmt::format("✅ Bend complete: {} submeshes preserved, Pivot-scaled: {}", mesh.subMeshCount(),
                        mesh_text::Bool(scaleFromPivot)),
            this);
}

}  // namespace skate
