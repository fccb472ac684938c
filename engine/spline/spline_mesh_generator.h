#pragma once
// Builds a flat road along a spline computer's samples into the mesh filter of its own scene object:
// two vertices across each sample, `width` times the sample's size apart, facing the sample's normal.
// Every build makes a new mesh object (so that users who compare meshes by identity, such as a
// collider that follows the filter, see the change), destroys the one it built before, and raises
// onMeshBuilt with the new mesh. It builds when enabled and after every rebuild of the computer.

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/spline/spline_computer.h"

namespace engine {

class SplineMeshGenerator : public Behaviour {
  SKATE_TYPE(SplineMeshGenerator, Behaviour)

 public:
  Ref<SplineComputer> computer;  // the one on the same object when unset
  float width = 1.0f;            // metres across the road at size 1

  // Builds the mesh now. With no computer or fewer than two samples there is no road: the old mesh
  // is removed and nothing is raised.
  void Build();
  // The mesh of the latest build (nullptr before the first or after an empty one).
  Mesh* mesh() const { return mesh_.get(); }

  // Raised after every build that made a mesh, with that mesh.
  Callback<Mesh*> onMeshBuilt;

  static void Bind(TypeBuilder<SplineMeshGenerator>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DropMesh();
  void Follow(SplineComputer* c);

  Ref<Mesh> mesh_;              // built and owned by this generator
  Ref<SplineComputer> followed_;  // whose rebuilds trigger a build
};

}  // namespace engine
