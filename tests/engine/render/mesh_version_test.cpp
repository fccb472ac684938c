// Mesh versions are unique across meshes: a collider keyed on a mesh and its version must see a new
// mesh even when it was built where a freed one stood.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "tests/support/world_test.h"

namespace {

using engine::Mesh;
using engine::Vec3;

// A triangle under (0, y, 0), built with the same calls each time.
Mesh& Floor(engine::World& world, float y) {
  Mesh& m = Mesh::Create(world, "Floor");
  m.setVertices({Vec3(-5, y, -5), Vec3(-5, y, 5), Vec3(5, y, 0)});
  m.SetTriangles({0, 1, 2}, 0);
  return m;
}

using MeshVersionTest = skate::testing::WorldTest;

TEST_F(MeshVersionTest, MeshesBuiltAlikeNeverShareAVersion) {
  Mesh& a = Floor(world(), 0);
  Mesh& b = Floor(world(), 0);
  EXPECT_NE(a.version(), b.version());
  const uint64_t before = a.version();
  a.setNormals({});
  EXPECT_NE(a.version(), before);
}

TEST_F(MeshVersionTest, AColliderGivenAReplacementMeshSeesItsGeometry) {
  engine::SceneObject& road = Make("Road");
  auto* collider = road.AddComponent<engine::MeshCollider>();
  for (float y : {0.0f, 2.0f, -1.0f, 3.0f}) {
    if (Mesh* old = collider->sharedMesh()) world().Destroy(old);  // at once: outside a frame
    Mesh& next = Floor(world(), y);  // often where the old one was
    collider->setSharedMesh(&next);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20));
    EXPECT_NEAR(hit.point.y, y, 1e-4f);
  }
}

}  // namespace
