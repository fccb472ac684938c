#pragma once
// Draws the mesh held by the mesh filter on the same object.

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  SKATE_TYPE(MeshRenderer, Renderer)

 public:
  // The mesh of the object's mesh filter, or nullptr.
  const Mesh* mesh() const;
  Bounds localBounds() const override;
};

}  // namespace engine
