// The deformer's collision meshes: the bent render mesh on the deformer's own object (Bend without a
// collider mesh), or a separate mesh laid along the spline by the render procedures and carried by a
// child object (an authored collider mesh in any mode, or the base mesh in the repeating modes).

#include <fmt/format.h>

#include <memory>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/value_traits.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/mesh_log_text.h"
#include "game/track/spline_mesh_deformer.h"

namespace skate {

using engine::Log;
using engine::Mat4;
using engine::Mesh;
using engine::MeshCollider;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Asset-store key of the shared bouncy material (made in code, one per world).
constexpr const char* kBouncyMaterialKey = "runtime/BouncyCollider";

// Log text only: the name comes from the enum's reflection data, so the messages follow the names
// registered there.
std::string ModeName(SplineMeshDeformer::DeformMode mode) {
  return engine::TypeOf<SplineMeshDeformer::DeformMode>()->EnumName(static_cast<int64_t>(mode));
}

// The first collider of its type on the object that is not already being destroyed.
MeshCollider* LiveMeshCollider(const SceneObject& o) {
  // A destroyed component stays on the object until the frame ends. Returning one would hand the
  // caller a collider that is about to vanish, so null is the better answer and the callers then
  // add a new one.
  for (MeshCollider* c : o.GetComponents<MeshCollider>())
    if (!c->isDestroyPending()) return c;
  return nullptr;
}

// Green at 30 % opacity, drawn with the transparent objects.
engine::Material& PreviewMaterial(engine::World& world) {
  // Each call creates another material, so GetOrCreateColliderChild calls this only when it has
  // just added the renderer that will use it.
  engine::Material& m = engine::Material::Create(world, "ColliderPreview");
  m.SetColor(engine::Material::kColorProperty, engine::Color(0, 1, 0, 0.3f));
  m.SetInt("_SrcBlend", 5);   // source alpha
  m.SetInt("_DstBlend", 10);  // one minus source alpha
  m.SetInt("_ZWrite", 0);
  m.SetInt("_RenderQueue", 3000);
  m.shaderKeywords.push_back("_ALPHABLEND_ON");
  return m;
}

}  // namespace

engine::MeshCollider* SplineMeshDeformer::ownCollider() const { return ownCollider_.get(); }

// Looks the material up in the world's asset store and makes it on the first request, so later
// builds in the same world share one object. Editing the returned material therefore changes every
// collider that uses it.
engine::PhysicsMaterial& SplineMeshDeformer::BouncyMaterial(engine::World& world) {
  if (auto* found = dynamic_cast<engine::PhysicsMaterial*>(world.assets().Find(kBouncyMaterialKey))) return *found;
  auto made = std::make_unique<engine::PhysicsMaterial>();
  made->setName("BouncyCollider");
  made->bounciness = 1;
  // Where this combine mode applies, the larger bounciness wins: against a surface of 0.2 the
  // contact uses 1. Friction below works the other way round, so against a surface of 0.6 the
  // contact uses 0.1.
  made->bounceCombine = engine::PhysicsMaterialCombine::Maximum;
  made->dynamicFriction = 0.1f;
  made->staticFriction = 0.1f;
  made->frictionCombine = engine::PhysicsMaterialCombine::Minimum;
  return static_cast<engine::PhysicsMaterial&>(*world.assets().Add(kBouncyMaterialKey, std::move(made)));
}

// ---------------------------------------------------------------------------------------------
// Setters

void SplineMeshDeformer::SetColliderMesh(Mesh* mesh) {
  Log::Info("🔄 Setting collider mesh: " + mesh_text::NameOf(mesh), this);
  colliderMesh = mesh;
  // Without an authored mesh the child is dropped at once. No rebuild follows here; in the
  // repeating modes the next GenerateMeshCollider makes a child again from the base mesh.
  if (!mesh) {
    CleanupColliderChild();
    return;
  }
  // GenerateMeshCollider fills the cache only when it finds it empty. A new mesh must be cached
  // here, or the vertices of the previous one would be laid out under the new mesh's name.
  CacheColliderMesh();
  if (generateCollider) DeformMesh();
}

// Stores the layer and applies it at once if a child exists; a child made or found later takes it
// from the field. GenerateMeshCollider sets the field back to kColliderBuildLayer when it starts,
// so a value set here lasts until the next build.
void SplineMeshDeformer::SetColliderLayer(int layer) {
  colliderLayer = layer;
  if (!colliderChild_) return;
  colliderChild_->setLayer(layer);
  Log::Info(fmt::format("🎯 Set collider layer to: {} ({})", engine::Layers::Name(layer), layer), this);
}

// ---------------------------------------------------------------------------------------------
// The collider build

void SplineMeshDeformer::GenerateMeshCollider() {
  // Every build overwrites these three fields before anything reads them. ColliderCopyCount then
  // takes colliderRepeatCount, which equals repeatCount, so render mesh and collider get the same
  // number of copies.
  useColliderRepeatCount = true;
  colliderRepeatCount = repeatCount;
  colliderLayer = kColliderBuildLayer;

  // The two choices below give three cases: no authored mesh in a repeating mode lays out the base
  // mesh on the child, no authored mesh in Bend reuses the render mesh on this object, and an
  // authored mesh is laid out on the child in whichever mode is set.
  const bool repeating = deformMode == DeformMode::Repeat || deformMode == DeformMode::BendAndRepeat;
  if (!colliderMesh && repeating) {
    Log::Info("🔧 Creating collider from BASE mesh with custom repeat count: " +
                  engine::math::FormatFloat(colliderRepeatCount),
              this);
    // The own object's collider belongs to Bend; in this mode the child carries the shape.
    RemoveOwnCollider();
    // This call guarantees that colliderComponent_ is set, which is why the lines after the build
    // use it without a null check.
    GetOrCreateColliderChild();
    // The builders read only the collider cache, so copying the base mesh's data into it lets them
    // run unchanged while colliderMesh stays null.
    CacheBaseAsColliderMesh();
    if (deformMode == DeformMode::BendAndRepeat)
      BendAndRepeatColliderMesh();
    else
      RepeatColliderMeshAlongSpline();
    // The builders return nothing, so the mesh reference is the only thing to test. When it is
    // null the child's collider is left as it is.
    if (!deformedColliderMesh_) return;
    // Clearing first makes the next assignment a real change even when the collider already holds
    // this same mesh object.
    colliderComponent_->setSharedMesh(nullptr);
    colliderComponent_->setSharedMesh(deformedColliderMesh_.get());
    // A convex collider would wrap the whole row of copies in one hull and fill the inside of
    // every curve and gap. The triangles themselves have to be the shape.
    colliderComponent_->setConvex(false);
    colliderComponent_->setSharedMaterial(&BouncyMaterial(world()));
    ShowColliderPreview();
    return;
  }

  if (!colliderMesh) {  // Bend: the render mesh itself, on this object
    Log::Info("🔧 Using deformed base mesh for collider on parent object", this);
    // Reuses the recorded collider, then a live one already on the object, and adds a new one only
    // as the last resort, so repeated builds do not pile up colliders.
    MeshCollider* own = ownCollider_ ? ownCollider_.get() : LiveMeshCollider(sceneObject());
    if (!own) own = sceneObject().AddComponent<MeshCollider>();
    ownCollider_ = own;
    // Without a deformed render mesh the collider is kept but its mesh is not touched.
    if (deformedMesh_) {
      own->setSharedMesh(nullptr);
      own->setSharedMesh(deformedMesh_.get());
    }
    // In this case the object itself carries the shape. A child left over from another mode would
    // collide a second time with an outdated one.
    CleanupColliderChild();
    return;
  }

  Log::Info(fmt::format("🔧 Creating separate collider from: {} using mode: {}", colliderMesh->name(),
                        ModeName(deformMode)),
            this);
  // The child takes over the shape, so the collider recorded for Bend has to go first or both
  // would be hit.
  RemoveOwnCollider();
  GetOrCreateColliderChild();
  // Refills only an empty cache, for example when the mesh was assigned to the field without
  // SetColliderMesh. A filled cache is used as it stands.
  if (colliderOriginalVertices_.empty() || colliderOriginalTriangles_.empty()) CacheColliderMesh();
  switch (deformMode) {
    case DeformMode::Bend: BendColliderMeshAlongSpline(); break;
    case DeformMode::Repeat: RepeatColliderMeshAlongSpline(); break;
    case DeformMode::BendAndRepeat: BendAndRepeatColliderMesh(); break;
  }
  if (!deformedColliderMesh_) return;
  // As in the base mesh case, the mesh is cleared and set again. Convexity and physics material
  // are not touched here, so those set on the child's collider stay.
  colliderComponent_->setSharedMesh(nullptr);
  colliderComponent_->setSharedMesh(deformedColliderMesh_.get());
  ShowColliderPreview();
}

// Hands the collision mesh to the child's filter so that the preview renderer can draw it. In play
// mode or with the preview switched off the filter keeps what it had.
void SplineMeshDeformer::ShowColliderPreview() {
  if (showColliderInEditor && colliderMeshFilter_ && !IsPlaying())
    colliderMeshFilter_->setSharedMesh(deformedColliderMesh_.get());
}

// ---------------------------------------------------------------------------------------------
// The collider child and the own collider

SceneObject* SplineMeshDeformer::FindColliderChild() const {
  // A child destroyed earlier in this frame is still there until the frame ends: it must not be
  // taken up again, or the new collider would go with it.
  for (const auto& c : sceneObject().children())
    if (c->name() == colliderChildName && !c->isDestroyPending()) return c.get();
  return nullptr;
}

// Takes over a given child with whatever components it has and adds none, so the filter and
// collider references may be null afterwards. GetOrCreateColliderChild fills such gaps on the next
// build.
void SplineMeshDeformer::AdoptColliderChild(SceneObject& child) {
  colliderChild_ = &child;
  colliderMeshFilter_ = child.GetComponent<engine::MeshFilter>();
  colliderComponent_ = LiveMeshCollider(child);
  child.setLayer(colliderLayer);
}

// Settles on a child in this order: the one already referenced, a live one with the configured
// name, a new one. Whichever it is, the code after that adds a missing filter or collider, so both
// references are set on return.
SceneObject* SplineMeshDeformer::GetOrCreateColliderChild() {
  if (!colliderChild_) {
    if (SceneObject* found = FindColliderChild()) {
      // A found child keeps its own position, rotation and scale, so an offset given to it by hand
      // survives the rebuild.
      colliderChild_ = found;
      Log::Info("🔍 Found existing collider child: " + found->name() + " - preserving transform", this);
      found->setLayer(colliderLayer);
    } else {
      SceneObject& made = world().CreateObject(colliderChildName, &sceneObject());
      // The builders deliver vertices in the deformer's local space. An identity local transform
      // makes the child's space the same, so the collider lines up with the render mesh.
      auto place = [&] {
        made.transform().setLocalPosition(Vec3(0.0f));
        made.transform().setLocalRotation(engine::math::kIdentity);
        made.transform().setLocalScale(Vec3(1.0f));
      };
      place();
      Log::Info("✨ Created new collider child: " + made.name(), this);
      made.setLayer(colliderLayer);
      // It belongs to the same piece, so it is as static as that (ground rays may ask).
      made.setStatic(sceneObject().isStatic());
      place();
      colliderChild_ = &made;
    }
  } else {
    // The layer may have changed since the child was taken up, so it is applied again on each
    // call.
    colliderChild_->setLayer(colliderLayer);
  }
  SceneObject& child = *colliderChild_;
  if (!colliderMeshFilter_) {
    colliderMeshFilter_ = child.GetComponent<engine::MeshFilter>();
    if (!colliderMeshFilter_) colliderMeshFilter_ = child.AddComponent<engine::MeshFilter>();
  }
  if (!colliderComponent_) {
    // LiveMeshCollider is used instead of a plain component lookup because a collider already
    // marked for destruction would disappear at the end of the frame and leave the child without a
    // shape.
    colliderComponent_ = LiveMeshCollider(child);
    if (!colliderComponent_) colliderComponent_ = child.AddComponent<MeshCollider>();
  }
  auto* renderer = child.GetComponent<engine::MeshRenderer>();
  // The renderer serves only the editor preview. It is added when first needed and later merely
  // switched on or off, so an existing one keeps its material.
  if (!IsPlaying() && showColliderInEditor) {
    if (!renderer) {
      renderer = child.AddComponent<engine::MeshRenderer>();
      renderer->setSharedMaterial(&PreviewMaterial(world()));
    }
    renderer->setEnabled(true);
  } else if (renderer) {
    renderer->setEnabled(false);
  }
  return &child;
}

// Only the referenced child is destroyed. It remains in the hierarchy until the frame ends, so the
// three references are dropped right away; a build in the same frame then finds none, and
// FindColliderChild skips the dying one.
void SplineMeshDeformer::CleanupColliderChild() {
  if (!colliderChild_) return;
  world().Destroy(colliderChild_.get());
  colliderChild_.reset();
  colliderMeshFilter_.reset();
  colliderComponent_.reset();
}

// Removes only the collider recorded in ownCollider_; other colliders on the object stay.
void SplineMeshDeformer::RemoveOwnCollider() {
  if (!ownCollider_) return;
  MeshCollider* own = ownCollider_.get();
  // The component lives on until the frame ends, so its mesh is taken away first to keep the old
  // shape from being used in the meantime.
  own->setSharedMesh(nullptr);
  ownCollider_.reset();
  world().Destroy(own);
}

// A null argument skips its half. Otherwise a collider is cleared only if it holds exactly the
// given mesh, so one that has already moved on to a newer mesh keeps it.
void SplineMeshDeformer::DetachFromColliders(const Mesh* renderMesh, const Mesh* colliderMeshBuilt) {
  if (renderMesh && ownCollider_ && ownCollider_->sharedMesh() == renderMesh) ownCollider_->setSharedMesh(nullptr);
  if (colliderMeshBuilt && colliderComponent_ && colliderComponent_->sharedMesh() == colliderMeshBuilt)
    colliderComponent_->setSharedMesh(nullptr);
}

// Puts the last built mesh back on the child without building again. It needs the child, its
// collider and a built mesh; if one is missing nothing happens and nothing is logged.
void SplineMeshDeformer::RestoreColliderMesh() {
  if (!colliderChild_ || !colliderComponent_ || !deformedColliderMesh_) return;
  colliderComponent_->setSharedMesh(deformedColliderMesh_.get());
  if (showColliderInEditor && !IsPlaying() && colliderMeshFilter_)
    colliderMeshFilter_->setSharedMesh(deformedColliderMesh_.get());
  Log::Info("✅ Restored collider mesh: " + deformedColliderMesh_->name(), this);
}

// ---------------------------------------------------------------------------------------------
// The collider cache

void SplineMeshDeformer::CacheColliderMesh() {
  // Empty arrays are the sign for "not cached" that ColliderCacheReady and GenerateMeshCollider
  // test. Bounds and pivot keep their old values, so they mean nothing while the arrays are empty.
  if (!colliderMesh) {
    colliderOriginalVertices_.clear();
    colliderOriginalNormals_.clear();
    colliderOriginalTriangles_.clear();
    return;
  }
  const Mesh& mesh = *colliderMesh;
  colliderOriginalVertices_ = mesh.vertices();
  colliderOriginalNormals_ = mesh.normals();
  colliderOriginalTriangles_ = mesh.triangles();
  // The order matters: the bounds come from the vertices just cached, and the pivot is worked out
  // from those bounds.
  colliderOriginalBounds_ = BoundsOf(colliderOriginalVertices_);
  colliderCalculatedPivot_ = CalculatePivotPoint(colliderOriginalBounds_);
  Log::Info("🔍 Caching collider mesh: " + mesh.name(), this);
  Log::Info(fmt::format("   Vertices: {}", colliderOriginalVertices_.size()), this);
  Log::Info(fmt::format("   Triangles: {}", colliderOriginalTriangles_.size()), this);
  Log::Info("   Bounds: " + mesh_text::Box(colliderOriginalBounds_), this);
  Log::Info("   Pivot: " + mesh_text::Vec(colliderCalculatedPivot_), this);
}

// Fills the same arrays as CacheColliderMesh, but from the base mesh's cache, which must be filled
// before. If it is not, the collider cache stays as it was and only a warning is logged.
void SplineMeshDeformer::CacheBaseAsColliderMesh() {
  if (!baseMesh || originalVertices_.empty()) {
    Log::Warning("⚠️ Cannot cache base mesh as collider - base mesh not ready!", this);
    return;
  }
  colliderOriginalVertices_ = originalVertices_;
  colliderOriginalNormals_ = originalNormals_;
  colliderOriginalTriangles_ = originalTriangles_;
  colliderOriginalBounds_ = originalBounds_;
  colliderCalculatedPivot_ = calculatedPivot_;
  Log::Info("🔍 Cached BASE mesh as collider: " + baseMesh->name(), this);
  Log::Info(fmt::format("   Vertices: {}", colliderOriginalVertices_.size()), this);
  Log::Info(fmt::format("   Triangles: {}", colliderOriginalTriangles_.size()), this);
  Log::Info("   Using collider repeat count: " + engine::math::FormatFloat(colliderRepeatCount), this);
}

// The collider's own scale replaces the render scale and is not multiplied with it: with 2 for the
// mesh and 1.5 for the collider the result is 1.5, not 3.
Vec3 SplineMeshDeformer::ColliderScale() const { return useColliderScale ? colliderScaleMultiplier : scaleMultiplier; }

Vec3 SplineMeshDeformer::ApplyPivotOffsetForCollider(const Vec3& vertex, const Vec3& pivot) const {
  return ApplyPivotOffsetWith(vertex, pivot, ColliderScale());
}

// Holds pointers to the cache arrays rather than copies, so a Source should be used up before the
// cache is filled again.
SplineMeshDeformer::Source SplineMeshDeformer::ColliderSource() const {
  return Source{&colliderOriginalVertices_, &colliderOriginalNormals_, colliderCalculatedPivot_, ColliderScale()};
}

// Gate for all three builders, called before a mesh is created. Bend passes true because it reads
// colliderMesh's name; the repeating builders pass false because they may run on the cached base
// mesh. The length test is written as a negated "greater than" so that a NaN length is refused
// too.
bool SplineMeshDeformer::ColliderCacheReady(bool needColliderMesh) const {
  if ((needColliderMesh && !colliderMesh) || colliderOriginalVertices_.empty()) {
    Log::Warning("⚠️ Collider mesh not cached properly!", this);
    return false;
  }
  // Like the base mesh, a collision source without length along the axis cannot be laid out.
  if (!(MeshFrameOf(colliderOriginalVertices_).length > engine::math::kNormalizeEpsilon)) {
    Log::Warning("❌ Collider source has no length along the forward axis " + mesh_text::Vec(meshForwardAxis) +
                     " - no collider built!",
                 this);
    return false;
  }
  return true;
}

// Both sources of the number go through CopyCount, as the render mesh's repeat count does, so the
// same input gives the same number of copies.
int SplineMeshDeformer::ColliderCopyCount() const {
  return CopyCount(useColliderRepeatCount ? colliderRepeatCount : repeatCount);
}

// For a base mesh named Rail and the prefix Collider_Repeat_ this gives
// Collider_Repeat_Rail_CustomRepeat; the suffix tells it from an authored mesh of the same name.
std::string SplineMeshDeformer::ColliderSourceName(const char* prefix) const {
  if (colliderMesh) return prefix + colliderMesh->name();
  return prefix + mesh_text::NameOf(baseMesh.get()) + "_CustomRepeat";
}

// ---------------------------------------------------------------------------------------------
// The collider builders

void SplineMeshDeformer::BendColliderMeshAlongSpline() {
  if (!ColliderCacheReady(true)) return;
  Mesh& mesh = Mesh::Create(world(), "Collider_Bend_" + colliderMesh->name());
  deformedColliderMesh_ = &mesh;
  const MeshFrame m = MeshFrameOf(colliderOriginalVertices_);
  Log::Info(fmt::format("🛡️ Collider Bend: Length {:.3f}, Spline: {:.3f} (Range: {})", m.length, BendSplineLength(),
                        mesh_text::Bool(useSplineRange)),
            this);
  std::vector<Vec3> vertices, normals;
  BendVertices(ColliderSource(), m, true, vertices, normals, nullptr);
  // The count is read before the vector is moved into the mesh, since its contents cannot be
  // relied on after that.
  const size_t n = vertices.size();
  mesh.setVertices(std::move(vertices));
  // Bending moves vertices but keeps their number and order, so the source's indices still fit.
  mesh.SetTriangles(colliderOriginalTriangles_, 0);
  mesh.setNormals(std::move(normals));
  mesh.RecalculateBounds();
  Log::Info(fmt::format("✅ Collider Bend complete: {} vertices", n), this);
}

void SplineMeshDeformer::RepeatColliderMeshAlongSpline() {
  if (!ColliderCacheReady(false)) return;
  const int count = ColliderCopyCount();
  // Repeat places a copy at both ends of the range, hence count + 1: 4 repeats of a 1000-vertex
  // mesh need 5000 vertices.
  if (!FitsIndexRange(colliderOriginalVertices_.size(), count + 1)) return;
  Mesh& mesh = Mesh::Create(world(), ColliderSourceName("Collider_Repeat_"));
  deformedColliderMesh_ = &mesh;
  const MeshFrame m = MeshFrameOf(colliderOriginalVertices_);
  Log::Info(fmt::format("🛡️ Collider Repeat: {} times (using {} repeat count), Length: {:.3f} (Range: {})", count,
                        useColliderRepeatCount ? "collider" : "base", m.aMax - m.aMin, mesh_text::Bool(useSplineRange)),
            this);

  // The pivot step works on vertices, which a matrix per copy cannot replace here, so it goes into
  // a temporary mesh that all copies share.
  auto source = std::make_unique<Mesh>();
  std::vector<Vec3> vertices(colliderOriginalVertices_.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = ApplyPivotOffsetForCollider(colliderOriginalVertices_[i], colliderCalculatedPivot_);
  source->setVertices(std::move(vertices));
  source->setNormals(colliderOriginalNormals_);
  source->SetTriangles(colliderOriginalTriangles_, 0);

  // The scale must enter only once. With scaleFromPivot it is already in the vertices, so the
  // matrices get 1; a scale of 2 in both places would give 4.
  const std::vector<Mat4> matrices = RepeatMatrices(count, m, scaleFromPivot ? Vec3(1.0f) : ColliderScale());
  std::vector<engine::CombineInstance> pieces;
  pieces.reserve(matrices.size());
  for (const Mat4& matrix : matrices) pieces.push_back({source.get(), 0, matrix});
  // The pieces point at the temporary mesh, so it has to live until this call is done. Submeshes
  // are merged because the collider, unlike the render mesh, has no use for separate materials.
  mesh.CombineMeshes(pieces, /*mergeSubMeshes=*/true, /*useMatrices=*/true);
  mesh.RecalculateBounds();
  source.reset();
  Log::Info(fmt::format("✅ Collider Repeat complete: {} instances", count + 1), this);
}

void SplineMeshDeformer::BendAndRepeatColliderMesh() {
  if (!ColliderCacheReady(false)) return;
  const int count = ColliderCopyCount();
  // Here the copies fill segments between the ends, so there are exactly count of them and not one
  // more as in Repeat.
  if (!FitsIndexRange(colliderOriginalVertices_.size(), count)) return;
  Mesh& mesh = Mesh::Create(world(), ColliderSourceName("Collider_BendRepeat_"));
  deformedColliderMesh_ = &mesh;
  Log::Info(fmt::format("🛡️ Collider Bend+Repeat: {} segments (using {} repeat count) (Range: {})", count,
                        useColliderRepeatCount ? "collider" : "base", mesh_text::Bool(useSplineRange)),
            this);
  const MeshFrame m = MeshFrameOf(colliderOriginalVertices_);
  std::vector<Vec3> vertices, normals;
  // The last argument would receive each vertex's place along the spline, which the render mesh
  // needs for its UVs. A collider has none, so it is null.
  BendRepeatVertices(ColliderSource(), m, count, vertices, normals, nullptr);
  std::vector<uint32_t> indices;
  indices.reserve(colliderOriginalTriangles_.size() * static_cast<size_t>(count));
  const auto perCopy = static_cast<uint32_t>(colliderOriginalVertices_.size());
  // Vertices are laid out copy after copy, so copy i starts at perCopy * i. With 100 vertices per
  // copy, index 7 of copy 2 becomes 207.
  for (int i = 0; i < count; ++i)
    for (uint32_t index : colliderOriginalTriangles_) indices.push_back(index + perCopy * static_cast<uint32_t>(i));
  const size_t n = vertices.size();
  mesh.setVertices(std::move(vertices));
  mesh.SetTriangles(std::move(indices), 0);
  if (!normals.empty()) mesh.setNormals(std::move(normals));
  mesh.RecalculateBounds();
  Log::Info(fmt::format("✅ Collider Bend+Repeat complete: {} vertices", n), this);
}

// ---------------------------------------------------------------------------------------------

void SplineMeshDeformer::BindColliderState(engine::TypeBuilder<SplineMeshDeformer>& t) {
  using T = SplineMeshDeformer;
  // These references are serialized so that a loaded deformer still knows its child, components
  // and built mesh and does not have to look for them or make new ones.
  t.Field("colliderChild", &T::colliderChild_).Private().Serialized();
  t.Field("colliderMeshFilter", &T::colliderMeshFilter_).Private().Serialized();
  t.Field("colliderComponent", &T::colliderComponent_).Private().Serialized();
  t.Field("deformedColliderMesh", &T::deformedColliderMesh_).Private().Serialized();
  t.Field("ownCollider", &T::ownCollider_).Private().Serialized();
}

}  // namespace skate
