#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
  // Reached by name: the mesh filter belongs to the mesh-building code, and the renderer only needs
  // to read which mesh it holds.
  const Component* filter = sceneObject().GetComponent("MeshFilter");
  if (!filter) return nullptr;
  const TypeInfo* type = filter->type();
  for (const char* member : {"sharedMesh", "mesh"}) {
    Value v;
    if (const PropertyInfo* p = type->FindProperty(member); p && p->get)
      v = p->get(filter);
    else if (const FieldInfo* f = type->FindField(member); f && f->get)
      v = f->get(filter);
    else
      continue;
    if (v.kind() == TypeKind::Object) return dynamic_cast<const Mesh*>(v.asObject());
  }
  return nullptr;
}

Bounds MeshRenderer::localBounds() const {
  const Mesh* m = mesh();
  return m ? m->bounds() : Bounds();
}

SKATE_REGISTER_TYPE(MeshRenderer)

}  // namespace engine
