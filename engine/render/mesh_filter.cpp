/*
 * Registers the mesh filter, exposing its private mesh reference under the name sharedMesh.
 */
#include "engine/render/mesh_filter.h"

#include "engine/reflect/type_builder.h"

namespace engine {

void MeshFilter::Bind(TypeBuilder<MeshFilter>& t) {
  t.Field("sharedMesh", &MeshFilter::sharedMesh_);
}

SKATE_REGISTER_TYPE(MeshFilter)

}  // namespace engine
