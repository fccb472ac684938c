#pragma once
// Lays one authored mesh (the base mesh) along one spline of a spline container and shows the result
// through the mesh filter of its own object: bent once over the whole spline or a knot range (Bend),
// as rigid copies spaced along it (Repeat), or as bent copies laid end to end (BendAndRepeat). It can
// also give the piece a mesh collider: the bent render mesh on its own object, or a separate collision
// mesh laid the same way on a child object.
//
// Every rebuild makes new meshes and destroys the ones it made before; the base mesh and the collider
// mesh are shared assets and are only read. The mapping works in the container's frame (where the
// spline answers) and carries the result into this object's frame, so the container may sit on
// another object.
//
// A base mesh without vertices, or one that has no length along `meshForwardAxis`, cannot be bent: the
// rebuild refuses it with a warning and keeps the mesh it showed before.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/spline/spline_container.h"

namespace engine {
class MeshCollider;
class PhysicsMaterial;
}  // namespace engine

namespace skate {

class SplineMeshDeformer : public engine::Behaviour {
  SKATE_TYPE(SplineMeshDeformer, engine::Behaviour)

 public:
  enum class DeformMode : int32_t { Bend = 0, Repeat = 1, BendAndRepeat = 2 };
  enum class PivotMode : int32_t {
    Center = 0,
    CenterTop = 1,
    CenterBottom = 2,
    CenterFront = 3,
    CenterBack = 4,
    CenterLeft = 5,
    CenterRight = 6,
    TopFront = 7,
    TopBack = 8,
    BottomFront = 9,
    BottomBack = 10,
    Custom = 11,
  };

  // Layer that every collider build puts the collider child on: the road layer ("Road"), which the
  // racers' road rays look for.
  static constexpr int kColliderBuildLayer = 8;

  // --- spline source ---
  engine::Ref<engine::SplineContainer> splineContainer;  // the one on this object unless set
  int splineIndex = 0;
  // --- spline range: knot indices of the chosen spline, both inclusive; -1 ends at the last knot ---
  bool useSplineRange = false;
  int startKnotIndex = 0;
  int endKnotIndex = -1;
  bool showRangeGizmo = true;
  engine::Color rangeColor{1, 0.92156863f, 0.015686275f, 1};
  // --- base mesh (never modified) ---
  engine::Ref<engine::Mesh> baseMesh;
  engine::Vec3 meshForwardAxis{0, 0, 1};  // the base mesh's axis that runs along the spline
  float meshLength = 1;                   // carried for designers; no step reads it
  // --- pivot ---
  PivotMode pivotMode = PivotMode::CenterTop;
  bool scaleFromPivot = true;  // scale the mesh about the pivot before mapping
  engine::Vec3 customPivotOffset{0.0f};  // from the bounds centre, Custom mode
  bool showPivotGizmo = true;
  // --- deformation ---
  DeformMode deformMode = DeformMode::Bend;
  bool stretchToFit = true;  // the volume factor follows the stretch (else factor 1)
  float repeatCount = 1;     // copies or segments of the repeating modes (nearest integer, halves to even)
  // --- deform offset ---
  engine::Vec3 deformOffset{0.0f};
  bool offsetInSplineSpace = true;  // along the spline's right, up and tangent; else the container's axes
  // --- alignment ---
  engine::Vec3 scaleMultiplier{1.0f};
  engine::Vec3 rotationOffset{0.0f};  // degrees, each Repeat copy
  bool maintainVolume = false;
  // --- UVs ---
  bool preserveUVs = true;
  bool stretchUVsAlongSpline = false;  // second UV coordinate from the spline parameter
  float uvTiling = 1;
  // --- collider ---
  bool generateCollider = false;
  engine::Ref<engine::Mesh> colliderMesh;  // authored collision source; goes on the collider child
  std::string colliderChildName = "Collider";
  int colliderLayer = 0;
  bool showColliderInEditor = false;
  bool useColliderRepeatCount = false;
  float colliderRepeatCount = 1;
  bool useColliderScale = false;
  engine::Vec3 colliderScaleMultiplier{1.0f};
  // --- optimisation ---
  bool autoUpdate = false;  // rebuild every frame
  bool recalculateNormals = true;
  // --- visualisation (editor drawing) ---
  bool showGizmos = true;
  engine::Color splineColor{0, 1, 0, 1};
  engine::Color meshColor{0, 1, 1, 1};
  engine::Color pivotColor{1, 0.92156863f, 0.015686275f, 1};

  int segmentDensity() const { return segmentDensity_; }

  // --- operations ---
  void DeformMesh();
  void RefreshMesh() { DeformMesh(); }
  void ClearMesh();
  void SetDeformMode(DeformMode mode);
  void SetPivotMode(PivotMode mode);
  void SetSegmentDensity(int density);
  void SetDeformOffset(engine::Vec3 offset, bool inSplineSpace);
  void SetSplineRange(bool enabled, int start, int end);
  void SetBaseMesh(engine::Mesh* mesh);
  void SetColliderMesh(engine::Mesh* mesh);
  void SetColliderLayer(int layer);

  // --- what a rebuild left ---
  engine::Mesh* deformedMesh() const { return deformedMesh_.get(); }
  engine::Mesh* deformedColliderMesh() const { return deformedColliderMesh_.get(); }
  engine::SceneObject* colliderChild() const { return colliderChild_.get(); }
  // The collider on this object that carries the bent render mesh (Bend mode without a collider mesh).
  engine::MeshCollider* ownCollider() const;
  engine::Vec3 calculatedPivot() const { return calculatedPivot_; }
  float rangeStartT() const { return rangeStartT_; }
  float rangeEndT() const { return rangeEndT_; }
  float rangeLength() const { return rangeLength_; }

  // Copies or segments for a repeat count: the nearest integer (halves to even), at least 1.
  static int CopyCount(float count);
  // The material of the repeating base-mesh collider ("BouncyCollider"), one per world.
  static engine::PhysicsMaterial& BouncyMaterial(engine::World& world);

  static void Bind(engine::TypeBuilder<SplineMeshDeformer>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The base mesh's axes: forward f (along the spline), right r and up u, and its extent along f.
  struct MeshFrame {
    engine::Vec3 f{0, 0, 1}, r{1, 0, 0}, u{0, 1, 0};
    float aMin = 0, aMax = 0, length = 0;
  };
  // The spline at a parameter, in the container's frame: point, tangent, up and right (all unit).
  struct SplineFrame {
    engine::Vec3 P{0.0f}, T{0, 0, 1}, U{0, 1, 0}, R{1, 0, 0};
  };
  // A vertex source for the mapping: the render cache or the collider cache.
  struct Source {
    const std::vector<engine::Vec3>* vertices = nullptr;
    const std::vector<engine::Vec3>* normals = nullptr;
    engine::Vec3 pivot{0.0f};
    engine::Vec3 scale{1.0f};  // scaleMultiplier, or the collider's choice
  };
  // Container frame -> this object's frame, for points and for directions.
  struct ToLocal {
    engine::Mat4 points{1.0f};
    engine::Quat directions{1, 0, 0, 0};
  };

  // --- set-up and checks (spline_mesh_deformer.cpp) ---
  void InitializeComponents();
  void RestoreMeshes();
  bool ValidateSetup();
  void CacheOriginalMesh();
  void ClearBaseCache();
  engine::Vec3 CalculatePivotPoint(const engine::Bounds& bounds) const;
  void RecalculatePivot();
  void CalculateSplineRange();
  float RemapToRange(float t) const;
  void DestroyOldMesh();
  void SwitchOffChildRendererInPlay();
  bool IsPlaying() const;

  // --- the shared mapping and Bend (spline_mesh_deformer_bend.cpp) ---
  static engine::Bounds BoundsOf(const std::vector<engine::Vec3>& vertices);
  MeshFrame MeshFrameOf(const std::vector<engine::Vec3>& vertices) const;
  SplineFrame FrameAt(float t) const;
  engine::Vec3 ApplyPivotOffset(const engine::Vec3& vertex, const engine::Vec3& pivot) const;
  engine::Vec3 ApplyPivotOffsetWith(const engine::Vec3& vertex, const engine::Vec3& pivot,
                                    const engine::Vec3& scale) const;
  engine::Vec3 ApplyDeformOffset(const engine::Vec3& P, const engine::Vec3& T, const engine::Vec3& U,
                                 const engine::Vec3& R) const;
  ToLocal ContainerToLocal() const;
  float BendSplineLength() const;
  // Factor on the cross-section that keeps the volume against the lengthwise stretch.
  float VolumeFactor(float meshLength) const;
  // A source vertex bent to parameter t (already range-mapped), in this object's frame.
  engine::Vec3 MapVertex(const engine::Vec3& pivoted, float a, const SplineFrame& s, const MeshFrame& m,
                         float volume, const engine::Vec3& scale, const ToLocal& toLocal) const;
  engine::Vec3 MapNormal(const engine::Vec3& n, const SplineFrame& s, const MeshFrame& m,
                         const ToLocal& toLocal) const;
  // Every vertex (and normal) of a source bent once over the range; false when L is zero.
  void BendVertices(const Source& source, const MeshFrame& m, bool volume, std::vector<engine::Vec3>& vertices,
                    std::vector<engine::Vec3>& normals, std::vector<float>* ts) const;
  // `count` copies of a source bent end to end over the range.
  void BendRepeatVertices(const Source& source, const MeshFrame& m, int count, std::vector<engine::Vec3>& vertices,
                          std::vector<engine::Vec3>& normals, std::vector<float>* lambdas) const;
  void BendMeshAlongSpline();

  // --- the repeating modes (spline_mesh_deformer_repeat.cpp) ---
  // Whether that many copies stay within 32-bit indices (warns when not).
  bool FitsIndexRange(size_t verticesPerCopy, int copies) const;
  // Copy matrices of the Repeat mode, one per copy (count + 1 of them).
  std::vector<engine::Mat4> RepeatMatrices(int count, const MeshFrame& m, const engine::Vec3& scale) const;
  void RepeatMeshAlongSpline();
  void BendAndRepeatMesh();

  // --- colliders (spline_mesh_deformer_collider.cpp) ---
  void GenerateMeshCollider();
  engine::SceneObject* GetOrCreateColliderChild();
  void CleanupColliderChild();
  void RemoveOwnCollider();
  void CacheColliderMesh();
  void CacheBaseAsColliderMesh();
  engine::Vec3 ColliderScale() const;
  engine::Vec3 ApplyPivotOffsetForCollider(const engine::Vec3& vertex, const engine::Vec3& pivot) const;
  Source ColliderSource() const;
  bool ColliderCacheReady(bool needIndices) const;
  int ColliderCopyCount() const;
  std::string ColliderSourceName(const char* prefix) const;
  void BendColliderMeshAlongSpline();
  void RepeatColliderMeshAlongSpline();
  void BendAndRepeatColliderMesh();
  void ShowColliderPreview();
  // The direct child of that name that is not already on its way out.
  engine::SceneObject* FindColliderChild() const;
  void AdoptColliderChild(engine::SceneObject& child);
  // Takes the given built meshes (either may be none) out of the colliders that hold them.
  void DetachFromColliders(const engine::Mesh* renderMesh, const engine::Mesh* colliderMesh);
  void RestoreColliderMesh();
  static void BindColliderState(engine::TypeBuilder<SplineMeshDeformer>& t);

  int segmentDensity_ = 50;  // carried for designers; kept at 2 or more, no step reads it

  // --- working state ---
  engine::Ref<engine::MeshFilter> meshFilter_;
  engine::Ref<engine::Mesh> deformedMesh_;  // built and owned here
  engine::Spline* currentSpline_ = nullptr;  // the spline of the latest rebuild (owned by the container)
  engine::Ref<engine::SceneObject> colliderChild_;
  engine::Ref<engine::MeshFilter> colliderMeshFilter_;
  engine::Ref<engine::MeshCollider> colliderComponent_;
  engine::Ref<engine::Mesh> deformedColliderMesh_;  // built and owned here
  engine::Ref<engine::MeshCollider> ownCollider_;  // the own object's collider that took the render mesh

  std::vector<engine::Vec3> originalVertices_, originalNormals_;
  std::vector<engine::Vec2> originalUVs_;
  std::vector<uint32_t> originalTriangles_;
  int originalSubMeshCount_ = 0;
  std::vector<std::vector<uint32_t>> originalSubMeshTriangles_;
  bool subMeshListCached_ = false;  // the submesh list exists (it may be empty)
  engine::Bounds originalBounds_;
  engine::Vec3 calculatedPivot_{0.0f};

  std::vector<engine::Vec3> colliderOriginalVertices_, colliderOriginalNormals_;
  std::vector<uint32_t> colliderOriginalTriangles_;
  engine::Bounds colliderOriginalBounds_;
  engine::Vec3 colliderCalculatedPivot_{0.0f};

  float rangeStartT_ = 0, rangeEndT_ = 1;
  float rangeLength_ = 1;  // metres
};

SKATE_DECLARE_ENUM(SplineMeshDeformer::DeformMode)
SKATE_DECLARE_ENUM(SplineMeshDeformer::PivotMode)

}  // namespace skate
