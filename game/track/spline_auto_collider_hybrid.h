#pragma once
// Keeps the mesh collider of its object equal to the mesh that the second spline library's mesh
// generator shows through the object's mesh filter, once the mesh has passed the checks a collision
// shape needs. It hears of new meshes in two ways: the generator's mesh-built notification, found by
// name through reflection, and a per-frame look at the filter for a new mesh object. Before its first
// delayed update every mesh is ignored; an unusable mesh clears the collider instead of reaching it.
//
// The generator also stands for the library's extruder: when `disableSplineExtrudeCollider` is set and
// the generator's type registers a private switch of its own collider generation (a bool named
// "generateCollider"), that switch is turned off so that only this collider exists. The generator in
// use has no such switch, so nothing changes there.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/routine/routine.h"
#include "engine/spline/spline_mesh_generator.h"

namespace skate {

class SplineAutoColliderHybrid : public engine::Behaviour {
  SKATE_TYPE(SplineAutoColliderHybrid, engine::Behaviour)

 public:
  static constexpr const char* LOG_TAG = "<color=cyan>[SplineCollider]</color>";
  // The names a generator's notifications and its collider switch are looked up by, in order: the
  // after-build and mesh-updated events (with the mesh), and a parameterless rebuild event.
  static constexpr const char* kMeshBuiltEvent = "onMeshBuilt";
  static constexpr const char* kMeshUpdatedEvent = "onMeshUpdated";
  static constexpr const char* kRebuildEvent = "onRebuild";
  static constexpr const char* kExtruderColliderFlag = "generateCollider";

  engine::Ref<engine::MeshCollider> meshCollider;      // found or added when created
  engine::Ref<engine::SplineMeshGenerator> generator;  // found when created; may be absent
  engine::Ref<engine::MeshFilter> meshFilter;          // found when created
  bool showDebugLogs = true;
  bool autoUpdateCollider = true;
  float delayBeforeFirstUpdate = 0.1f;  // seconds of scaled time before the first update
  bool disableSplineExtrudeCollider = true;

  bool isInitialized() const { return isInitialized_; }

  // A new mesh from the generator (or the filter): checked, then given to the collider.
  void OnMesh(engine::Mesh* mesh);
  // A parameterless rebuild notification: the filter's current mesh goes to OnMesh.
  void OnRebuild();
  bool IsValidMesh(const engine::Mesh* mesh) const;
  void TryRegister();

  // Commands ("Force Update Collider", "Clear Collider", "Debug Mesh Info").
  void ForceUpdateCollider();
  void ClearCollider();
  void DebugMeshInfo();

  static void Bind(engine::TypeBuilder<SplineAutoColliderHybrid>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine DelayedUpdateCollider();
  void DisableExtruderCollider();
  void SetColliderMesh(engine::Mesh* mesh);
  void Debug(const std::string& text) const;
  void DebugWarning(const std::string& text) const;

  bool isInitialized_ = false;
  engine::Ref<engine::Mesh> lastMesh_;  // the mesh the poll handled last
};

}  // namespace skate
