/*
 * Turns a spline computer's world samples into a strip of triangles in this object's local space
 * and hands it to the mesh filter. Follow keeps one subscription to the computer's rebuild event,
 * so Build runs again whenever the samples change. Build fills the arrays, drops the old mesh,
 * installs the new one and then raises the event. Disabling ends the subscription but keeps the
 * mesh; destroying drops both.
 */
#include "engine/spline/spline_mesh_generator.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void SplineMeshGenerator::OnCreate() {
  if (!GetComponent<MeshFilter>()) sceneObject().AddComponent<MeshFilter>();
}

void SplineMeshGenerator::OnEnable() {
  if (!computer) computer = GetComponent<SplineComputer>();
  Follow(computer.get());
  Build();
}

void SplineMeshGenerator::OnDisable() { Follow(nullptr); }

void SplineMeshGenerator::OnDestroy() {
  Follow(nullptr);
  DropMesh();
}

// `followed_` is kept apart from `computer` so that the old subscription can still be removed
// after `computer` is reassigned. The early return prevents subscribing twice to the same one.
void SplineMeshGenerator::Follow(SplineComputer* c) {
  if (followed_.get() == c) return;
  if (SplineComputer* old = followed_.get()) old->onRebuild.Unsubscribe(this, &SplineMeshGenerator::Build);
  followed_ = c;
  if (c) c->onRebuild.Subscribe(this, &SplineMeshGenerator::Build);
}

void SplineMeshGenerator::DropMesh() {
  Mesh* old = mesh_.get();
  if (!old) return;
  MeshFilter* filter = GetComponent<MeshFilter>();
  // The filter is cleared only if it still shows this mesh, so a mesh set by other code stays in
  // place.
  if (filter && filter->sharedMesh() == old) filter->setSharedMesh(nullptr);
  mesh_.reset();
  world().Destroy(old);
}

void SplineMeshGenerator::Build() {
  // A computer assigned after enabling is followed from its first build on.
  if (!computer) computer = GetComponent<SplineComputer>();
  // A Build called by hand on a disabled generator must not bring back the subscription that
  // OnDisable removed.
  if (isActiveAndEnabled()) Follow(computer.get());
  const std::vector<SplineSample>* samples = computer ? &computer->samples() : nullptr;
  if (!samples || samples->size() < 2) {
    DropMesh();
    return;
  }

  const size_t n = samples->size();
  const Transform& frame = transform();
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<uint32_t> indices;
  vertices.reserve(2 * n);
  normals.reserve(2 * n);
  uv.reserve(2 * n);
  indices.reserve(6 * (n - 1));
  float travelled = 0.0f;  // metres along the samples, for the UVs' lengthwise coordinate
  for (size_t i = 0; i < n; ++i) {
    const SplineSample& s = (*samples)[i];
    if (i > 0) travelled += math::Distance(s.position, (*samples)[i - 1].position);
    // With normal (0,1,0) and direction (0,0,1) the cross product is (1,0,0), the right-hand side;
    // swapping the operands would mirror the strip.
    const Vec3 right = math::Normalized(math::Cross(s.normal, s.direction));
    const float half = 0.5f * width * s.size;
    const Vec3 normal = math::Normalized(frame.InverseTransformDirection(s.normal));
    // At width 2, a sample 6 metres along gets v = 3. A width of zero falls back to plain metres
    // to avoid the division.
    const float v = width > 0.0f ? travelled / width : travelled;  // square tiles across and along
    vertices.push_back(frame.InverseTransformPoint(s.position - right * half));
    vertices.push_back(frame.InverseTransformPoint(s.position + right * half));
    normals.push_back(normal);
    normals.push_back(normal);
    uv.emplace_back(0.0f, v);
    uv.emplace_back(1.0f, v);
  }
  // Each pair of neighbouring samples gives two triangles. Three samples make vertices 0 to 5 and
  // the indices 0,2,1, 1,2,3, 2,4,3, 3,4,5.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    // Clockwise seen from the normal's side (left-handed frame): the road faces up.
    indices.insert(indices.end(), {l0, l1, r0, r0, l1, r1});
  }

  DropMesh();
  Mesh& built = Mesh::Create(world(), sceneObject().name() + " Road");
  built.setVertices(std::move(vertices));
  built.setNormals(std::move(normals));
  built.setUV(std::move(uv));
  built.SetTriangles(std::move(indices), 0);
  mesh_ = &built;
  if (MeshFilter* filter = GetComponent<MeshFilter>()) filter->setSharedMesh(&built);
  // Raised last, so listeners already find the new mesh in mesh() and in the filter.
  onMeshBuilt.Raise(&built);
}

void SplineMeshGenerator::Bind(TypeBuilder<SplineMeshGenerator>& t) {
  t.Field("computer", &SplineMeshGenerator::computer);
  t.Field("width", &SplineMeshGenerator::width);
  t.Method("Build", &SplineMeshGenerator::Build);
  t.Event("onMeshBuilt", &SplineMeshGenerator::onMeshBuilt);
}

SKATE_REGISTER_TYPE(SplineMeshGenerator)

}  // namespace engine
