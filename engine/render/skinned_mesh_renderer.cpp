/*
 * Takes the local box straight from the mesh's own bounds; the bones' current pose does not enter
 * into it.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/reflect/type_builder.h"

namespace engine {

Bounds SkinnedMeshRenderer::localBounds() const { return sharedMesh ? sharedMesh->bounds() : Bounds(); }

void SkinnedMeshRenderer::Bind(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
  t.Field("bones", &SkinnedMeshRenderer::bones);
  t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
  // Computed from bones, so it is bound as a getter.
  t.Property("boneCount", &SkinnedMeshRenderer::boneCount);
}

SKATE_REGISTER_TYPE(SkinnedMeshRenderer)

}  // namespace engine
