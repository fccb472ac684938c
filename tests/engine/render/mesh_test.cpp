// Meshes: combining pieces with their matrices, the data-file form of the sub-meshes, run-time meshes
// and the mesh filter's reference, which the mesh renderer draws.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/value_traits.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/field_round_trip.h"
#include "tests/support/world_test.h"

namespace {

using engine::CombineInstance;
using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using skate::testing::WorldTest;

// A unit quad in the xz plane facing up, as two sub-meshes of one triangle each.
Mesh& MakeQuad(engine::World& w) {
  Mesh& m = Mesh::Create(w, "Quad");
  m.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
  m.setNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  m.setUV({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  m.SetTriangles({0, 1, 2}, 0);
  m.SetTriangles({2, 1, 3}, 1);
  return m;
}

Vec3 FaceNormal(const Mesh& m, int subMesh, size_t triangle) {
  const auto& idx = m.GetTriangles(subMesh);
  const auto& v = m.vertices();
  Vec3 a = v[idx[3 * triangle]], b = v[idx[3 * triangle + 1]], c = v[idx[3 * triangle + 2]];
  return engine::math::Normalized(engine::math::Cross(b - a, c - a));
}

class MeshTest : public WorldTest {};

TEST_F(MeshTest, CombineKeepsOrMergesSubMeshes) {
  Mesh& quad = MakeQuad(world());
  Mat4 shifted = engine::math::TRS({10, 0, 0}, engine::math::kIdentity, Vec3(1));
  Mat4 turned = engine::math::TRS({0, 5, 0}, engine::math::Euler(0, 90, 0), Vec3(2));
  std::vector<CombineInstance> pieces{{&quad, 0, shifted}, {&quad, 1, turned}};

  struct Case {
    bool merge;
    int subMeshes;
    std::vector<std::vector<uint32_t>> indices;
  };
  const Case cases[] = {
      {true, 1, {{0, 1, 2, 6, 5, 7}}},
      {false, 2, {{0, 1, 2}, {6, 5, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.merge ? "merged" : "kept apart");
    Mesh& out = Mesh::Create(world(), "Combined");
    out.CombineMeshes(pieces, c.merge);
    // Every piece brings all four vertices of its source.
    ASSERT_EQ(out.vertexCount(), 8u);
    ASSERT_EQ(out.subMeshCount(), c.subMeshes);
    for (int s = 0; s < c.subMeshes; ++s) EXPECT_EQ(out.GetTriangles(s), c.indices[static_cast<size_t>(s)]);
    EXPECT_NEAR(glm::distance(out.vertices()[3], Vec3(11, 0, 1)), 0.0f, 1e-5f);
    // Turned 90 degrees about y and doubled: (1, 0, 0) -> (0, 0, -2), then raised by 5.
    EXPECT_NEAR(glm::distance(out.vertices()[6], Vec3(0, 5, -2)), 0.0f, 1e-5f);
    EXPECT_EQ(out.uv()[7], Vec2(1, 1));
    for (const Vec3& n : out.normals()) EXPECT_NEAR(glm::distance(n, Vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(out.bounds().min(), Vec3(0, 0, -2));
    EXPECT_EQ(out.bounds().max(), Vec3(11, 5, 1));
  }
}

TEST_F(MeshTest, CombineTurnsNormalsAndKeepsFacesOutUnderAMirror) {
  Mesh& quad = MakeQuad(world());
  // Tilted about x (normals must turn with the piece) and mirrored in y (a negative determinant).
  Mat4 tilted = engine::math::TRS({}, engine::math::Euler(90, 0, 0), Vec3(1));
  Mat4 mirrored = engine::math::TRS({}, engine::math::kIdentity, Vec3(1, -1, 1));
  for (const Mat4& m : {tilted, mirrored}) {
    Mesh& out = Mesh::Create(world());
    std::vector<CombineInstance> one{{&quad, 0, m}};
    out.CombineMeshes(one);
    Vec3 turned = engine::math::Normalized(engine::math::TransformVector(m, Vec3(0, 1, 0)));
    EXPECT_NEAR(glm::distance(out.normals()[0], turned), 0.0f, 1e-5f);
    // The winding agrees with the carried normal, so recomputed normals would not flip the face.
    EXPECT_GT(glm::dot(FaceNormal(out, 0, 0), turned), 0.99f);
  }
}

TEST_F(MeshTest, CombineSkipsUnusablePiecesAndFillsMissingChannels) {
  Mesh& quad = MakeQuad(world());
  Mesh& bare = Mesh::Create(world(), "Bare");  // no normals, no UVs
  bare.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  bare.SetTriangles({0, 1, 2});
  std::vector<CombineInstance> pieces{{nullptr, 0, Mat4(1)}, {&quad, 5, Mat4(1)}, {&bare, 0, Mat4(1)}, {&quad, 0, Mat4(1)}};
  Mesh& out = Mesh::Create(world());
  out.CombineMeshes(pieces, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  ASSERT_EQ(out.subMeshCount(), 2);
  ASSERT_EQ(out.vertexCount(), 7u);
  ASSERT_EQ(out.normals().size(), 7u);
  ASSERT_EQ(out.uv().size(), 7u);
  EXPECT_EQ(out.normals()[0], Vec3(0));
  EXPECT_EQ(out.normals()[3], Vec3(0, 1, 0));
  EXPECT_EQ(out.GetTriangles(1), (std::vector<uint32_t>{3, 4, 5}));
}

TEST_F(MeshTest, CombiningAMeshIntoItselfUsesItsOldContent) {
  Mesh& quad = MakeQuad(world());
  std::vector<CombineInstance> twice{{&quad, 0, Mat4(1)}, {&quad, 1, engine::math::TRS({0, 1, 0}, {1, 0, 0, 0}, Vec3(1))}};
  quad.CombineMeshes(twice);
  EXPECT_EQ(quad.vertexCount(), 8u);
  EXPECT_EQ(quad.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2, 6, 5, 7}));
}

TEST_F(MeshTest, DataFilesCarryEveryChannelAndTheSubMeshIndices) {
  Mesh& quad = MakeQuad(world());
  std::unique_ptr<engine::Reflected> made = Mesh::StaticType()->Create();
  auto& loaded = static_cast<Mesh&>(*made);
  skate::testing::RoundTripFields(quad, loaded);
  EXPECT_EQ(loaded.vertices(), quad.vertices());
  EXPECT_EQ(loaded.normals(), quad.normals());
  EXPECT_EQ(loaded.uv(), quad.uv());
  ASSERT_EQ(loaded.subMeshCount(), 2);
  EXPECT_EQ(loaded.GetTriangles(1), quad.GetTriangles(1));
  EXPECT_EQ(loaded.bounds(), quad.bounds());  // recomputed from the vertices

  // The sub-meshes travel as records of plain ints.
  const engine::FieldInfo* f = Mesh::StaticType()->FindField("subMeshes");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type->element(), engine::SubMeshData::StaticType());

  // A negative index in the data is refused and leaves the mesh as it was.
  engine::SubMeshData bad;
  bad.indices = {0, -1, 2};
  EXPECT_THROW(f->set(&loaded, engine::Box(std::vector<engine::SubMeshData>{bad})), engine::ReflectError);
  EXPECT_EQ(loaded.GetTriangles(1), quad.GetTriangles(1));
}

TEST_F(MeshTest, RunTimeMeshesLiveUntilDestroyedAndFiltersLetGo) {
  Mesh& quad = MakeQuad(world());
  engine::SceneObject& o = Make("Shown");
  auto* renderer = o.AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->mesh(), nullptr);  // no filter yet
  auto* filter = o.AddComponent<engine::MeshFilter>();
  filter->setSharedMesh(&quad);
  EXPECT_EQ(filter->sharedMesh(), &quad);
  EXPECT_EQ(renderer->mesh(), &quad);  // the renderer draws what the filter holds
  EXPECT_EQ(renderer->localBounds(), quad.bounds());

  // A copy of the object shares the mesh.
  engine::SceneObject& copy = world().Instantiate(o);
  EXPECT_EQ(copy.GetComponent<engine::MeshFilter>()->sharedMesh(), &quad);

  world().Destroy(&quad);
  EXPECT_EQ(filter->sharedMesh(), nullptr);
  EXPECT_EQ(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->localBounds(), engine::Bounds());
  EXPECT_EQ(copy.GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
}

}  // namespace
