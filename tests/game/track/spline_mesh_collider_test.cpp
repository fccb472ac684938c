// The deformer's collision meshes: the render mesh on its own object in Bend mode, a child collider
// from the base mesh (repeating modes) or from an authored collider mesh, its layer and bouncy
// material, the collider scale, and the removal of colliders that a setting no longer asks for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/layers.h"
#include "engine/reflect/type_builder.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "tests/game/track/spline_mesh_deformer_fixture.h"

namespace {

using engine::LogLevel;
using engine::Mesh;
using engine::MeshCollider;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;
using skate::SplineMeshDeformer;
using DeformMode = SplineMeshDeformer::DeformMode;

// Runs a function at the first update after it is set (to act inside a frame).
class SplineMeshFrameAction : public engine::Behaviour {
  SKATE_TYPE(SplineMeshFrameAction, engine::Behaviour)

 public:
  std::function<void()> action;

 protected:
  void OnUpdate() override {
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

SKATE_REGISTER_TYPE(SplineMeshFrameAction)

// A straight 10 m spline along +z, collider generation on.
class DeformerColliderTest : public skate::testing::DeformerFixture {
 protected:
  void SetUp() override {
    DeformerFixture::SetUp();
    skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
    deformer->generateCollider = true;
  }

  MeshCollider* ChildCollider() const {
    engine::SceneObject* child = piece->FindChild("Collider");
    return child ? child->GetComponent<MeshCollider>() : nullptr;
  }

  // The height of the first collider below (x, 10, z) on the given layers, or -1000.
  static float HeightAt(float x, float z, engine::LayerMask mask = Physics::kAllLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(Vec3(x, 10, z), Vec3(0, -1, 0), hit, 20, mask)) return -1000;
    return hit.point.y;
  }
};

TEST_F(DeformerColliderTest, BendPutsTheRenderMeshOnTheOwnObjectAndRemovesAChildByName) {
  engine::SceneObject& stale = Make("Collider", piece);
  stale.AddComponent<MeshCollider>();
  engine::Ref<engine::SceneObject> staleRef = &stale;
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  MeshCollider* own = piece->GetComponent<MeshCollider>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->sharedMesh(), bent);
  EXPECT_EQ(deformer->ownCollider(), own);
  EXPECT_FALSE(staleRef);
  EXPECT_TRUE(log.Has("🔧 Using deformed base mesh for collider on parent object"));
  // The bent piece is solid to a ray: its top face runs the whole 10 m.
  EXPECT_NEAR(HeightAt(0, 1), 0.5f, 1e-3f);
  EXPECT_NEAR(HeightAt(0.4f, 9.5f), 0.5f, 1e-3f);
  EXPECT_EQ(HeightAt(0, 11), -1000);

  // Every rebuild hands the collider the new mesh, never the destroyed one.
  engine::Ref<Mesh> old = bent;
  deformer->DeformMesh();
  EXPECT_FALSE(old);
  EXPECT_EQ(own->sharedMesh(), deformer->deformedMesh());
  EXPECT_EQ(piece->GetComponents<MeshCollider>().size(), 1u);
}

TEST_F(DeformerColliderTest, SwitchingOffOrChangingModeRemovesTheOwnCollider) {
  struct Case {
    const char* name;
    std::function<void(SplineMeshDeformer&)> change;
  };
  const Case cases[] = {
      {"off", [](SplineMeshDeformer& d) { d.generateCollider = false; d.DeformMesh(); }},
      {"repeat", [](SplineMeshDeformer& d) { d.SetDeformMode(DeformMode::Repeat); }},
      {"collider mesh", [](SplineMeshDeformer& d) { d.SetColliderMesh(d.baseMesh.get()); }},
      {"clear", [](SplineMeshDeformer& d) { d.ClearMesh(); }},
  };
  for (const Case& c : cases) {
    deformer->generateCollider = true;
    deformer->deformMode = DeformMode::Bend;
    deformer->colliderMesh = nullptr;
    Build();
    ASSERT_NE(piece->GetComponent<MeshCollider>(), nullptr) << c.name;
    c.change(*deformer);
    EXPECT_EQ(piece->GetComponent<MeshCollider>(), nullptr) << c.name;
    EXPECT_EQ(deformer->ownCollider(), nullptr) << c.name;
    EXPECT_EQ(HeightAt(0, 5, engine::LayerMask::Of(0)), -1000) << c.name;
  }
}

TEST_F(DeformerColliderTest, DestroyingTheDeformerLeavesNoColliderOnADestroyedMesh) {
  Build();
  MeshCollider* own = piece->GetComponent<MeshCollider>();
  ASSERT_NE(own->sharedMesh(), nullptr);
  world().Destroy(deformer);
  EXPECT_EQ(own->sharedMesh(), nullptr);
  EXPECT_EQ(HeightAt(0, 5), -1000);
}

TEST_F(DeformerColliderTest, RepeatGivesABouncyChildColliderOfMergedBaseCopiesOnTheRoadLayer) {
  deformer->deformMode = DeformMode::Repeat;
  deformer->repeatCount = 3;
  deformer->colliderRepeatCount = 1;  // overwritten by every build
  piece->setStatic(true);
  Build();
  MeshCollider* collider = ChildCollider();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->sceneObject().isStatic());  // as static as the piece
  Mesh* mesh = collider->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh, deformer->deformedColliderMesh());
  EXPECT_EQ(mesh->name(), "Collider_Repeat_Box_CustomRepeat");
  EXPECT_EQ(mesh->subMeshCount(), 1);
  EXPECT_EQ(mesh->vertexCount(), 4 * box->vertexCount());
  EXPECT_EQ(mesh->indexCount(), 4 * box->indexCount());
  EXPECT_EQ(collider->sceneObject().layer(), SplineMeshDeformer::kColliderBuildLayer);
  EXPECT_FALSE(collider->convex());
  engine::PhysicsMaterial* material = collider->sharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "BouncyCollider");
  EXPECT_EQ(material->bounciness, 1.0f);
  EXPECT_EQ(material->bounceCombine, engine::PhysicsMaterialCombine::Maximum);
  EXPECT_EQ(material->dynamicFriction, 0.1f);
  EXPECT_EQ(material->staticFriction, 0.1f);
  EXPECT_EQ(material->frictionCombine, engine::PhysicsMaterialCombine::Minimum);
  EXPECT_TRUE(deformer->useColliderRepeatCount);
  EXPECT_EQ(deformer->colliderRepeatCount, 3.0f);
  EXPECT_EQ(piece->GetComponent<MeshCollider>(), nullptr);  // nothing on the own object
  EXPECT_TRUE(log.Has("🔧 Creating collider from BASE mesh with custom repeat count: 3"));
  EXPECT_TRUE(log.Has("🔍 Cached BASE mesh as collider: Box"));
  EXPECT_TRUE(log.Has("🛡️ Collider Repeat: 3 times (using collider repeat count), Length: 1.000 (Range: False)"));
  EXPECT_TRUE(log.Has("✅ Collider Repeat complete: 4 instances"));
  EXPECT_TRUE(log.Has("✨ Created new collider child: Collider"));
  // Found on the road layer only: the copies at z = 0, 3.33 and 6.67 (and one past the end at 10).
  EXPECT_NEAR(HeightAt(0, 3.6f, engine::LayerMask::Of(SplineMeshDeformer::kColliderBuildLayer)), 0.5f, 1e-3f);
  EXPECT_NEAR(HeightAt(0, 10.5f, engine::LayerMask::Of(SplineMeshDeformer::kColliderBuildLayer)), 0.5f, 1e-3f);
  EXPECT_EQ(HeightAt(0, 2, engine::LayerMask::Of(0)), -1000);
  // The one shared material serves every build.
  deformer->DeformMesh();
  EXPECT_EQ(ChildCollider()->sharedMaterial(), material);
}

TEST_F(DeformerColliderTest, AnAuthoredColliderMeshIsBentOntoTheChildWithoutMaterial) {
  Mesh& hull = skate::testing::MakeBox(world(), Vec3(-0.6f, -0.1f, -0.5f), Vec3(0.6f, 0.1f, 0.5f), false, "Hull");
  deformer->deformMode = DeformMode::BendAndRepeat;
  deformer->repeatCount = 2;
  deformer->colliderMesh = &hull;
  Build();
  MeshCollider* collider = ChildCollider();
  ASSERT_NE(collider, nullptr);
  Mesh* mesh = collider->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Collider_BendRepeat_Hull");
  EXPECT_EQ(mesh->vertexCount(), 2 * hull.vertexCount());
  EXPECT_EQ(collider->sharedMaterial(), nullptr);
  EXPECT_EQ(collider->sceneObject().layer(), SplineMeshDeformer::kColliderBuildLayer);
  EXPECT_TRUE(log.Has("🔧 Creating separate collider from: Hull using mode: BendAndRepeat"));
  EXPECT_TRUE(log.Has("🛡️ Collider Bend+Repeat: 2 segments (using collider repeat count) (Range: False)"));
  // Second segment: the hull's top (y 0.1 under the CenterTop pivot) over z 5 .. 10.
  EXPECT_NEAR(HeightAt(0.55f, 7), 0.1f, 1e-3f);

  deformer->SetDeformMode(DeformMode::Bend);
  mesh = ChildCollider()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Collider_Bend_Hull");
  EXPECT_EQ(mesh->vertexCount(), hull.vertexCount());
  EXPECT_EQ(piece->GetComponent<MeshCollider>(), nullptr);
  EXPECT_NEAR(HeightAt(0, 9.9f), 0.1f, 1e-3f);
}

TEST_F(DeformerColliderTest, ColliderScaleWidensOnlyTheColliderAboutThePivot) {
  deformer->deformMode = DeformMode::Repeat;
  deformer->useColliderScale = true;
  deformer->colliderScaleMultiplier = Vec3(2, 1, 1);
  Build();
  const engine::Bounds render = deformer->deformedMesh()->bounds();
  const engine::Bounds collider = deformer->deformedColliderMesh()->bounds();
  EXPECT_NEAR(render.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(collider.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(collider.center.x, render.center.x, 1e-4f);
  EXPECT_NEAR(collider.max().y, render.max().y, 1e-4f);
}

TEST(DeformerColliderLayer, EveryBuildUsesTheLayerNamedRoad) {
  EXPECT_EQ(SplineMeshDeformer::kColliderBuildLayer, engine::Layers::NameToLayer("Road"));
}

TEST_F(DeformerColliderTest, SetColliderLayerHoldsUntilTheNextBuild) {
  deformer->deformMode = DeformMode::Repeat;
  Build();
  engine::SceneObject* child = piece->FindChild("Collider");
  ASSERT_NE(child, nullptr);
  engine::Layers::SetName(9, "Props");
  deformer->SetColliderLayer(9);
  EXPECT_EQ(child->layer(), 9);
  EXPECT_TRUE(log.Has("🎯 Set collider layer to: Props (9)"));
  deformer->DeformMesh();
  EXPECT_EQ(child->layer(), SplineMeshDeformer::kColliderBuildLayer);
  EXPECT_EQ(deformer->colliderLayer, SplineMeshDeformer::kColliderBuildLayer);
  engine::Layers::SetName(9, "");
}

TEST_F(DeformerColliderTest, WithoutColliderGenerationEveryRebuildRemovesTheChild) {
  deformer->deformMode = DeformMode::Repeat;
  Build();
  ASSERT_NE(piece->FindChild("Collider"), nullptr);
  deformer->generateCollider = false;
  deformer->DeformMesh();
  EXPECT_EQ(piece->FindChild("Collider"), nullptr);
  // One made by hand under that name goes at the next rebuild as well.
  Make("Collider", piece);
  deformer->DeformMesh();
  EXPECT_EQ(piece->FindChild("Collider"), nullptr);
}

TEST_F(DeformerColliderTest, AnEmptyOrFlatColliderMeshBuildsNoColliderAndWarns) {
  Mesh& empty = Mesh::Create(world(), "EmptyHull");
  Mesh& flat = Mesh::Create(world(), "FlatHull");
  flat.setVertices({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
  flat.SetTriangles({0, 1, 2}, 0);
  struct Case {
    Mesh* mesh;
    const char* warning;
  };
  const Case cases[] = {
      {&empty, "⚠️ Collider mesh not cached properly!"},
      {&flat, "❌ Collider source has no length along the forward axis (0.00, 0.00, 1.00) - no collider built!"},
  };
  Build();
  for (const Case& c : cases) {
    for (DeformMode mode : {DeformMode::Bend, DeformMode::Repeat, DeformMode::BendAndRepeat}) {
      deformer->deformMode = mode;
      log.Clear();
      deformer->SetColliderMesh(c.mesh);
      EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning)) << c.mesh->name() << " " << static_cast<int>(mode);
      EXPECT_EQ(deformer->deformedColliderMesh(), nullptr);
      ASSERT_NE(ChildCollider(), nullptr);
      EXPECT_EQ(ChildCollider()->sharedMesh(), nullptr);
      EXPECT_NE(deformer->deformedMesh(), nullptr);  // the render mesh is still built
    }
  }
}

// Inside a frame a destroyed child lingers until the frame ends; a build in the same frame must make
// a new one rather than take up the one on its way out.
TEST_F(DeformerColliderTest, ABuildInTheFrameOfARemovalMakesAFreshChild) {
  deformer->deformMode = DeformMode::Repeat;
  Build();
  auto* action = piece->AddComponent<SplineMeshFrameAction>();
  action->action = [&] {
    deformer->SetDeformMode(DeformMode::Bend);  // removes the child
    deformer->SetDeformMode(DeformMode::Repeat);
  };
  Frames(2);
  MeshCollider* collider = ChildCollider();
  ASSERT_NE(collider, nullptr);
  EXPECT_NE(collider->sharedMesh(), nullptr);
  EXPECT_EQ(collider->sharedMesh(), deformer->deformedColliderMesh());
  EXPECT_EQ(piece->childCount(), 1);
  EXPECT_EQ(piece->GetComponent<MeshCollider>(), nullptr);
}

TEST_F(DeformerColliderTest, ClearingTheColliderMeshRemovesTheChild) {
  Mesh& hull = skate::testing::MakeBox(world(), Vec3(-0.5f), Vec3(0.5f), false, "Hull");
  deformer->colliderMesh = &hull;
  Build();
  ASSERT_NE(ChildCollider(), nullptr);
  deformer->SetColliderMesh(nullptr);
  EXPECT_EQ(piece->FindChild("Collider"), nullptr);
  EXPECT_TRUE(log.Has("🔄 Setting collider mesh: null"));
}

}  // namespace
