#pragma once
// Holds the mesh that a scene object shows (and that a mesh collider or renderer on it reads). The
// mesh is shared: the filter neither copies nor owns it, so whoever builds a mesh at run time and
// hands it over keeps the duty to destroy it.

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
  SKATE_TYPE(MeshFilter, Component)

 public:
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void setSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }

  static void Bind(TypeBuilder<MeshFilter>& t);

 private:
  Ref<Mesh> sharedMesh_;
};

}  // namespace engine
