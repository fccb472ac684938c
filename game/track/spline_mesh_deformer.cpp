/*
 * Controls the building of a mesh laid along a spline, together with its collider.
 * CacheOriginalMesh copies the base mesh's data, bounds and pivot; DeformMesh validates the setup,
 * works out the part of the spline to use, discards the previous result and builds a new one in
 * the chosen mode. The setters change a setting and then run DeformMesh again. Built meshes are
 * referenced by this component as well as by filters and colliders, so DestroyOldMesh detaches
 * them everywhere before destroying them.
 */
#include "game/track/spline_mesh_deformer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/mesh_log_text.h"

namespace skate {

using engine::Bounds;
using engine::Log;
using engine::Mesh;
using engine::Vec3;

// The names listed here are what PivotModeName gets back from reflection for the log lines.
SKATE_DEFINE_ENUM_NAMED(SplineMeshDeformer::DeformMode, "SplineMeshDeformer::DeformMode", Bend, Repeat, BendAndRepeat)
SKATE_DEFINE_ENUM_NAMED(SplineMeshDeformer::PivotMode, "SplineMeshDeformer::PivotMode", Center, CenterTop,
                        CenterBottom, CenterFront, CenterBack, CenterLeft, CenterRight, TopFront, TopBack, BottomFront,
                        BottomBack, Custom)

namespace {

std::string PivotModeName(SplineMeshDeformer::PivotMode mode) {
  return engine::TypeOf<SplineMeshDeformer::PivotMode>()->EnumName(static_cast<int64_t>(mode));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SplineMeshDeformer::OnCreate() { InitializeComponents(); }

void SplineMeshDeformer::OnEnable() {
  Log::Info("[SplineMeshDeformer] Enabled on " + sceneObject().name(), this);
  // Puts meshes that are already built back on their filters and colliders; nothing is rebuilt
  // here.
  RestoreMeshes();
}

void SplineMeshDeformer::OnStart() {
  if (baseMesh) {
    // The cache is filled even when a saved mesh is kept, because a later SetPivotMode or
    // DeformMesh works from the original vertices and bounds.
    CacheOriginalMesh();
    // A mesh saved with the scene is shown as it was built, not rebuilt.
    if (!deformedMesh_)
      DeformMesh();
    else
      RestoreMeshes();
  }
  // Runs without a base mesh too, since a collider child may exist regardless.
  SwitchOffChildRendererInPlay();
}

void SplineMeshDeformer::OnUpdate() {
  // With autoUpdate on, each frame destroys the built meshes and makes new ones, so the cost grows
  // with the size of the result.
  if (autoUpdate) DeformMesh();
}

void SplineMeshDeformer::OnDestroy() {
  // Built meshes are detached and destroyed first, while the child's filter can still be reached
  // through this component.
  DestroyOldMesh();
  CleanupColliderChild();
}

// Anything that is not a template object counts as playing.
bool SplineMeshDeformer::IsPlaying() const { return !sceneObject().isTemplateObject(); }

void SplineMeshDeformer::SwitchOffChildRendererInPlay() {
  if (!IsPlaying() || !colliderChild_) return;
  if (auto* r = colliderChild_->GetComponent<engine::MeshRenderer>()) r->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Operations

void SplineMeshDeformer::DeformMesh() {
  // Repeated on each call, so that a component or collider child that has gone missing is looked
  // up again; references already set are kept.
  InitializeComponents();
  // Comes before DestroyOldMesh, so a failed check leaves the previous result in place.
  if (!ValidateSetup()) return;
  // Has to precede CalculateSplineRange, which dereferences currentSpline_ without a test;
  // ValidateSetup has just made sure that this spline exists.
  currentSpline_ = splineContainer->GetSpline(splineIndex);
  CalculateSplineRange();
  DestroyOldMesh();
  switch (deformMode) {
    case DeformMode::Bend: BendMeshAlongSpline(); break;
    case DeformMode::Repeat: RepeatMeshAlongSpline(); break;
    case DeformMode::BendAndRepeat: BendAndRepeatMesh(); break;
  }
  if (generateCollider) {
    GenerateMeshCollider();
  } else {
    // Switching generateCollider off takes effect at the next rebuild: both the collider child and
    // a collider on this object are removed.
    CleanupColliderChild();
    RemoveOwnCollider();
  }
}

// The cached base mesh survives, so a later DeformMesh can rebuild without reading it again.
void SplineMeshDeformer::ClearMesh() {
  DestroyOldMesh();
  CleanupColliderChild();
  RemoveOwnCollider();
  Log::Info("✅ Cleared deformed mesh completely", this);
}

void SplineMeshDeformer::SetDeformMode(DeformMode mode) {
  deformMode = mode;
  DeformMesh();
}

void SplineMeshDeformer::SetPivotMode(PivotMode mode) {
  pivotMode = mode;
  if (!baseMesh) return;
  // The pivot is stored in the cache, and DeformMesh does not recompute it while that cache is
  // valid, so it must be refreshed before rebuilding.
  RecalculatePivot();
  DeformMesh();
}

void SplineMeshDeformer::SetSegmentDensity(int density) {
  // Held at 2 or more, so a density of 0 or a negative one becomes 2.
  segmentDensity_ = std::max(density, 2);
  DeformMesh();
}

void SplineMeshDeformer::SetDeformOffset(Vec3 offset, bool inSplineSpace) {
  deformOffset = offset;
  offsetInSplineSpace = inSplineSpace;
  DeformMesh();
}

void SplineMeshDeformer::SetSplineRange(bool enabled, int start, int end) {
  // The indices are stored as given and fitted to the spline's knots later, in
  // CalculateSplineRange; an end of -1 stands for the last knot.
  useSplineRange = enabled;
  startKnotIndex = start;
  endKnotIndex = end;
  DeformMesh();
}

void SplineMeshDeformer::SetBaseMesh(Mesh* mesh) {
  Log::Info("🔄 Setting new base mesh: " + mesh_text::NameOf(mesh), this);
  DestroyOldMesh();
  // ValidateSetup checks only that a cache is there, not which mesh it came from, so the old one
  // has to go before the new mesh is set.
  ClearBaseCache();
  baseMesh = mesh;
  // At this point the old result and the cache are already gone, so setting null also takes the
  // built mesh away.
  if (!mesh) {
    Log::Warning("⚠️ Base mesh set to null!", this);
    return;
  }
  CacheOriginalMesh();
  DeformMesh();
}

int SplineMeshDeformer::CopyCount(float count) {
  // NaN or infinity would survive the clamp or come out as a huge count, so both mean a single
  // copy.
  if (!std::isfinite(count)) return 1;
  // Counts beyond any mesh that could be built are held here rather than overflowing the integer.
  const float n = engine::math::Round(std::clamp(count, -1e9f, 1e9f));
  // Rounding may give 0 or less, and one copy is the minimum: 0.3 becomes 1, while 3.7 becomes 4.
  // The limit of 1e9 fits a 32-bit int.
  return std::max(1, static_cast<int>(n));
}

// ---------------------------------------------------------------------------------------------
// Set-up and checks

void SplineMeshDeformer::InitializeComponents() {
  // A container assigned by hand is kept; the one on this object is just the default.
  if (!splineContainer) splineContainer = GetComponent<engine::SplineContainer>();
  if (!meshFilter_) {
    meshFilter_ = GetComponent<engine::MeshFilter>();
    if (!meshFilter_) {
      Log::Error(engine::TypeOf<engine::MeshFilter>()->name() + " component not found! Adding one...", this);
      meshFilter_ = sceneObject().AddComponent<engine::MeshFilter>();
    }
  }
  // An empty name switches the search off, and a child that is already known is not searched for
  // again.
  if (!colliderChild_ && !colliderChildName.empty()) {
    if (engine::SceneObject* child = FindColliderChild()) AdoptColliderChild(*child);
  }
}

// Logs the first obstacle and returns false. Besides checking, it may refill the cache, so the
// builders can rely on the original data after it returns true.
bool SplineMeshDeformer::ValidateSetup() {
  const std::string containerType = engine::TypeOf<engine::SplineContainer>()->name();
  if (!splineContainer) {
    Log::Warning("❌ " + containerType + " chưa được assign!", this);
    return false;
  }
  if (splineContainer->splineCount() == 0) {
    Log::Warning("❌ " + containerType + " không có spline!", this);
    return false;
  }
  // The range tests come first, so GetSpline is asked only for an index that lies within the
  // count.
  if (splineIndex < 0 || splineIndex >= splineContainer->splineCount() || !splineContainer->GetSpline(splineIndex)) {
    Log::Warning(fmt::format("❌ Spline index {} không hợp lệ!", splineIndex), this);
    return false;
  }
  if (!baseMesh) {
    Log::Warning("❌ Base Mesh chưa được assign!", this);
    return false;
  }
  // A mesh without vertices has nothing to lay along the spline, and one without length along the
  // forward axis gives no spline parameter to its vertices (every step would divide by zero).
  if (baseMesh->vertexCount() == 0) {
    Log::Warning("❌ Base Mesh '" + baseMesh->name() + "' has no vertices - nothing to deform!", this);
    return false;
  }
  // This tells whether anything is cached, not whether it belongs to the current baseMesh;
  // replacing the mesh in code therefore goes through SetBaseMesh, which clears the cache.
  const bool cacheValid = !originalVertices_.empty() && subMeshListCached_ && originalSubMeshCount_ != 0;
  if (!cacheValid) {
    Log::Warning("⚠️ Cache invalid, recaching...", this);
    CacheOriginalMesh();
    if (originalSubMeshCount_ == 0 || !subMeshListCached_) {
      Log::Error("❌ Failed to cache mesh properly! SubMeshCount = 0", this);
      return false;
    }
  }
  // Measured from the cached vertices, so it has to follow the recaching above.
  const MeshFrame frame = MeshFrameOf(originalVertices_);
  // Written as a negated greater-than so that a NaN length is refused as well.
  if (!(frame.length > engine::math::kNormalizeEpsilon)) {
    Log::Warning("❌ Base Mesh '" + baseMesh->name() + "' has no length along the forward axis " +
                     mesh_text::Vec(meshForwardAxis) + " - nothing to deform!",
                 this);
    return false;
  }
  return true;
}

// Bounds and pivot are left alone, because CacheOriginalMesh overwrites both. An empty vertex list
// and the reset flag are enough for ValidateSetup to see the cache as invalid.
void SplineMeshDeformer::ClearBaseCache() {
  originalVertices_.clear();
  originalNormals_.clear();
  originalUVs_.clear();
  originalTriangles_.clear();
  originalSubMeshCount_ = 0;
  originalSubMeshTriangles_.clear();
  subMeshListCached_ = false;
}

void SplineMeshDeformer::CacheOriginalMesh() {
  if (!baseMesh) {
    ClearBaseCache();
    Log::Warning("Cannot cache null mesh!", this);
    return;
  }
  const Mesh& mesh = *baseMesh;
  originalVertices_ = mesh.vertices();
  originalNormals_ = mesh.normals();
  originalUVs_ = mesh.uv();
  originalTriangles_ = mesh.triangles();
  // Bounds are taken from the copied vertices, and the pivot on the next line is derived from
  // them, so the order of these steps matters.
  originalBounds_ = BoundsOf(originalVertices_);
  calculatedPivot_ = CalculatePivotPoint(originalBounds_);
  originalSubMeshCount_ = mesh.subMeshCount();
  // The loop below appends one list per submesh; without this, caching again would add to the
  // lists of the previous run.
  originalSubMeshTriangles_.clear();
  subMeshListCached_ = true;

  Log::Info("🔍 Caching base mesh: " + mesh.name(), this);
  Log::Info(fmt::format("   Vertices: {}", originalVertices_.size()), this);
  Log::Info(fmt::format("   Triangles: {}", originalTriangles_.size()), this);
  Log::Info(fmt::format("   SubMeshCount: {}", originalSubMeshCount_), this);
  Log::Info(fmt::format("   UVs: {}", originalUVs_.size()), this);
  Log::Info("   Bounds: " + mesh_text::Box(originalBounds_), this);
  Log::Info(fmt::format("   Pivot ({}): {}", PivotModeName(pivotMode), mesh_text::Vec(calculatedPivot_)), this);
  for (int s = 0; s < originalSubMeshCount_; ++s) {
    // Pushed in submesh order, so position s in the list belongs to submesh s.
    originalSubMeshTriangles_.push_back(mesh.GetTriangles(s));
    Log::Info(fmt::format("   SubMesh {}: {} triangles", s, originalSubMeshTriangles_.back().size()), this);
  }
  // The collider mesh has its own cache, refreshed together with that of the base mesh.
  if (colliderMesh) CacheColliderMesh();
  Log::Info("✅ Cache complete!", this);
}

// Top and bottom are +y and -y, front and back +z and -z, right and left +x and -x, in the mesh's
// own axes and independent of meshForwardAxis. With center (0, 1, 0) and extents (2, 1, 5),
// CenterBottom gives (0, 0, 0) and TopFront (0, 2, 5).
Vec3 SplineMeshDeformer::CalculatePivotPoint(const Bounds& bounds) const {
  const Vec3 c = bounds.center, e = bounds.extents;
  switch (pivotMode) {
    case PivotMode::Center: return c;
    case PivotMode::CenterTop: return {c.x, c.y + e.y, c.z};
    case PivotMode::CenterBottom: return {c.x, c.y - e.y, c.z};
    case PivotMode::CenterFront: return {c.x, c.y, c.z + e.z};
    case PivotMode::CenterBack: return {c.x, c.y, c.z - e.z};
    case PivotMode::CenterLeft: return {c.x - e.x, c.y, c.z};
    case PivotMode::CenterRight: return {c.x + e.x, c.y, c.z};
    case PivotMode::TopFront: return {c.x, c.y + e.y, c.z + e.z};
    case PivotMode::TopBack: return {c.x, c.y + e.y, c.z - e.z};
    case PivotMode::BottomFront: return {c.x, c.y - e.y, c.z + e.z};
    case PivotMode::BottomBack: return {c.x, c.y - e.y, c.z - e.z};
    case PivotMode::Custom: return c + customPivotOffset;
  }
  // Reached only by a value outside the listed modes.
  return Vec3(0.0f);
}

void SplineMeshDeformer::RecalculatePivot() {
  // A zero size is read as bounds not worked out yet, and they are then rebuilt from the cached
  // vertices.
  if (originalBounds_.size() == Vec3(0.0f) && !originalVertices_.empty()) originalBounds_ = BoundsOf(originalVertices_);
  calculatedPivot_ = CalculatePivotPoint(originalBounds_);
  Log::Info(fmt::format("🔄 Pivot recalculated for mode '{}': {}", PivotModeName(pivotMode),
                        mesh_text::Vec(calculatedPivot_)),
            this);
  Log::Info("   Bounds: center=" + mesh_text::Vec(originalBounds_.center) +
                ", size=" + mesh_text::Vec(originalBounds_.size()),
            this);
  Log::Info("   Min=" + mesh_text::Vec(originalBounds_.min()) + ", Max=" + mesh_text::Vec(originalBounds_.max()), this);
  // The collider mesh takes the same pivot mode but applies it to its own bounds, so its pivot can
  // differ from the visible mesh's.
  if (colliderMesh && !colliderOriginalVertices_.empty()) {
    if (colliderOriginalBounds_.size() == Vec3(0.0f)) colliderOriginalBounds_ = BoundsOf(colliderOriginalVertices_);
    colliderCalculatedPivot_ = CalculatePivotPoint(colliderOriginalBounds_);
  }
}

// Turns the chosen knots into fractions of the spline's length. If the curves of a five-knot open
// spline measure 10, 20, 30 and 40, knots 1 to 3 start at 10 and end at 60 of 100, which gives T
// 0.1 to 0.6 and a length of 50.
void SplineMeshDeformer::CalculateSplineRange() {
  const engine::Spline& spline = *currentSpline_;
  const float length = spline.GetLength();
  if (!useSplineRange) {
    rangeStartT_ = 0;
    rangeEndT_ = 1;
    rangeLength_ = length;
    return;
  }
  const int last = spline.Count() - 1;
  // The start stops one knot short of the last and the end is at least one past the start, so the
  // range spans one curve or more. With five knots, start 9 becomes 3 and end 1 then becomes 4.
  const int s = engine::math::Clamp(startKnotIndex, 0, last - 1);
  const int e = endKnotIndex == -1 ? last : engine::math::Clamp(endKnotIndex, s + 1, last);
  // Curve k joins knot k to k + 1; a closed spline's closing curve (N - 1) never counts.
  auto lengthBefore = [&](int knot) {
    float d = 0;
    // Adds up the curves that lie before the knot, so knot 0 gives 0 and knot 2 gives curves 0 and
    // 1.
    for (int c = 0; c < knot && c <= spline.Count() - 2; ++c) d += spline.GetCurveLength(c);
    return d;
  };
  const float dStart = lengthBefore(s), dEnd = lengthBefore(e);
  // A spline without length has no fraction of it: the range collapses onto its start.
  rangeStartT_ = length > 0 ? dStart / length : 0.0f;
  rangeEndT_ = length > 0 ? dEnd / length : 0.0f;
  rangeLength_ = dEnd - dStart;
  Log::Info(fmt::format("📏 Spline Range: Knots [{} → {}], T [{:.3f} → {:.3f}], Length: {:.3f}", s + 1, e,
                        rangeStartT_, rangeEndT_, rangeLength_),
            this);
}

float SplineMeshDeformer::RemapToRange(float t) const {
  if (!useSplineRange) return t;
  // With a range of 0.1 to 0.6, t = 0.5 becomes 0.35. The clamp keeps results inside the range;
  // without a range, t passes through unclamped.
  return rangeStartT_ + engine::math::Clamp01(t) * (rangeEndT_ - rangeStartT_);
}

void SplineMeshDeformer::DestroyOldMesh() {
  // Plain pointers are taken first because the references are reset before the meshes are
  // destroyed. By then the filters and colliders have let go, so none of them is left holding a
  // destroyed mesh.
  Mesh* oldMesh = deformedMesh_.get();
  Mesh* oldColliderMesh = deformedColliderMesh_.get();
  // The filter is emptied only when it shows the mesh built here; one put there by something else
  // stays.
  if (oldMesh && meshFilter_ && meshFilter_->sharedMesh() == oldMesh) meshFilter_->setSharedMesh(nullptr);
  if (oldColliderMesh && colliderMeshFilter_ && colliderMeshFilter_->sharedMesh() == oldColliderMesh)
    colliderMeshFilter_->setSharedMesh(nullptr);
  DetachFromColliders(oldMesh, oldColliderMesh);
  deformedMesh_.reset();
  deformedColliderMesh_.reset();
  if (oldMesh) world().Destroy(oldMesh);
  if (oldColliderMesh) world().Destroy(oldColliderMesh);
}

void SplineMeshDeformer::RestoreMeshes() {
  if (meshFilter_ && deformedMesh_) {
    meshFilter_->setSharedMesh(deformedMesh_.get());
    Log::Info("✅ Restored deformed mesh: " + deformedMesh_->name(), this);
  }
  RestoreColliderMesh();
  // Repeated after the collider mesh is restored, so that the child's renderer is off in play.
  SwitchOffChildRendererInPlay();
}

// ---------------------------------------------------------------------------------------------
// Registration

void SplineMeshDeformer::Bind(engine::TypeBuilder<SplineMeshDeformer>& t) {
  using T = SplineMeshDeformer;
  t.Field("splineContainer", &T::splineContainer).Header("Spline Source");
  t.Field("splineIndex", &T::splineIndex);
  t.Field("useSplineRange", &T::useSplineRange)
      .Header("Spline Range")
      .Tooltip("Enable to deform only a specific range of the spline");
  t.Field("startKnotIndex", &T::startKnotIndex).Tooltip("Start knot index (inclusive)");
  // CalculateSplineRange also accepts -1 here, meaning the last knot.
  t.Field("endKnotIndex", &T::endKnotIndex).Tooltip("End knot index (inclusive)");
  t.Field("showRangeGizmo", &T::showRangeGizmo);
  t.Field("rangeColor", &T::rangeColor);
  t.Field("baseMesh", &T::baseMesh).Header("Base Mesh");
  t.Field("meshForwardAxis", &T::meshForwardAxis);
  t.Field("meshLength", &T::meshLength);
  t.Field("pivotMode", &T::pivotMode).Header("Mesh Pivot & Origin");
  t.Field("scaleFromPivot", &T::scaleFromPivot);
  t.Field("customPivotOffset", &T::customPivotOffset);
  t.Field("showPivotGizmo", &T::showPivotGizmo);
  t.Field("deformMode", &T::deformMode).Header("Deformation");
  // Private but serialized, so the density set through SetSegmentDensity is kept with the
  // component. The reflected name has no trailing underscore.
  t.Field("segmentDensity", &T::segmentDensity_).Private().Serialized();
  t.Field("stretchToFit", &T::stretchToFit);
  t.Field("repeatCount", &T::repeatCount);
  t.Field("deformOffset", &T::deformOffset)
      .Header("Deform Offset")
      .Tooltip("Offset mesh position relative to spline.\n  X = right/left\n  Y = up/down\n  Z = forward along spline");
  t.Field("offsetInSplineSpace", &T::offsetInSplineSpace);
  t.Field("scaleMultiplier", &T::scaleMultiplier).Header("Alignment");
  t.Field("rotationOffset", &T::rotationOffset);
  t.Field("maintainVolume", &T::maintainVolume);
  t.Field("preserveUVs", &T::preserveUVs).Header("UV Settings");
  t.Field("stretchUVsAlongSpline", &T::stretchUVsAlongSpline);
  t.Field("uvTiling", &T::uvTiling);
  t.Field("generateCollider", &T::generateCollider).Header("Collider Settings");
  t.Field("colliderMesh", &T::colliderMesh);
  t.Field("colliderChildName", &T::colliderChildName);
  t.Field("colliderLayer", &T::colliderLayer);
  t.Field("showColliderInEditor", &T::showColliderInEditor)
      .Tooltip("Visualize the collider mesh in Scene view (EDITOR ONLY, hidden in runtime)");
  t.Field("useColliderRepeatCount", &T::useColliderRepeatCount)
      .Tooltip("Use separate repeat count for collider (only applies in Repeat/BendAndRepeat modes)");
  t.Field("colliderRepeatCount", &T::colliderRepeatCount)
      .Tooltip("Repeat count for collider mesh (lower = better performance)");
  t.Field("useColliderScale", &T::useColliderScale).Tooltip("Use separate scale multiplier for collider mesh");
  t.Field("colliderScaleMultiplier", &T::colliderScaleMultiplier)
      .Tooltip("Scale multiplier specifically for collider mesh (independent from base mesh scale)");
  t.Field("autoUpdate", &T::autoUpdate).Header("Optimization");
  t.Field("recalculateNormals", &T::recalculateNormals);
  t.Field("showGizmos", &T::showGizmos).Header("Visualization");
  t.Field("splineColor", &T::splineColor);
  t.Field("meshColor", &T::meshColor);
  t.Field("pivotColor", &T::pivotColor);
  // Built meshes and the collider child are kept with the scene, so that a piece built before the
  // scene was saved shows at once when it loads.
  t.Field("deformedMesh", &T::deformedMesh_).Private().Serialized();
  // The collider's own state is registered by a separate function, between the built mesh and the
  // methods.
  BindColliderState(t);
  t.Method("DeformMesh", &T::DeformMesh);
  t.Method("RefreshMesh", &T::RefreshMesh);
  t.Method("ClearMesh", &T::ClearMesh);
  t.Method("SetDeformMode", &T::SetDeformMode, {"mode"});
  t.Method("SetPivotMode", &T::SetPivotMode, {"mode"});
  t.Method("SetSegmentDensity", &T::SetSegmentDensity, {"density"});
  t.Method("SetDeformOffset", &T::SetDeformOffset, {"offset", "inSplineSpace"});
  t.Method("SetSplineRange", &T::SetSplineRange, {"enabled", "start", "end"});
  t.Method("SetBaseMesh", &T::SetBaseMesh, {"mesh"});
  t.Method("SetColliderMesh", &T::SetColliderMesh, {"mesh"});
  t.Method("SetColliderLayer", &T::SetColliderLayer, {"layer"});
}

SKATE_REGISTER_TYPE(SplineMeshDeformer)

}  // namespace skate
