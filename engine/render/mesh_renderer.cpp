/*
 * Looks up the mesh through the object's filter on each call, so a swapped mesh shows at once;
 * without one, the local bounds are a default box.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_filter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  const Mesh* m = mesh();
  return m ? m->bounds() : Bounds();
}

SKATE_REGISTER_TYPE(MeshRenderer)

}  // namespace engine
