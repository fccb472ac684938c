// Renderers: world bounds and visibility, own material copies, level-of-detail choice, line and trail
// points over frames.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/lod_group.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;
using skate::testing::WorldTest;

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Two opposite corners are enough, as the bounds come from the vertices and no test here needs
// triangles. The world's assets own the mesh.
Mesh& BoxMesh(World& w, const Vec3& lo, const Vec3& hi) {
  auto mesh = std::make_unique<Mesh>();
  mesh->setVertices({lo, hi});
  mesh->RecalculateBounds();
  return static_cast<Mesh&>(*w.assets().Keep(std::move(mesh)));
}

TEST_F(WorldTest, RendererBoundsFollowPositionRotationAndScale) {
  auto* r = Make("Body").AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = &BoxMesh(world(), {-1, 0, -2}, {1, 1, 2});  // 2 x 1 x 4
  r->transform().setPosition({10, 0, 0});
  r->transform().setRotation(math::Euler(0, 90, 0));  // the 4 m depth now lies along x
  // Scale applies before rotation, so it doubles the mesh's own height: y runs from 0 to 2. The
  // turn then swaps the other axes: z in [-2, 2] becomes x in [8, 12] around the position, and x
  // in [-1, 1] becomes z.
  r->transform().setLocalScale({1, 2, 1});
  Bounds b = r->bounds();
  ExpectVec(b.min(), {8, 0, -1});
  ExpectVec(b.max(), {12, 2, 1});
}

TEST_F(WorldTest, RendererIsVisibleOnlyWhenSwitchedOnAndInAnEnabledCamerasView) {
  Screen::SetResolution(100, 100);
  auto* r = Make("Box").AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = &BoxMesh(world(), Vec3(-0.5f), Vec3(0.5f));
  r->transform().setPosition({0, 0, 20});
  EXPECT_FALSE(r->isVisible());  // no camera
  Camera* cam = Make("Camera").AddComponent<Camera>();
  // No frame has run since the camera was added: visibility is worked out when asked, not stored
  // by a render.
  EXPECT_TRUE(r->isVisible());
  r->setEnabled(false);
  EXPECT_FALSE(r->isVisible());
  r->setEnabled(true);
  // The box at z = 20 is now behind the camera, although both are still enabled.
  cam->transform().setRotation(math::Euler(0, 180, 0));
  EXPECT_FALSE(r->isVisible());
}

TEST_F(WorldTest, RendererHandsOutItsOwnMaterialCopyOnce) {
  Material& shared = Material::Create(world(), "Grid");
  shared.SetFloat("_GridDuration", 3);
  auto* a = Make("A").AddComponent<SkinnedMeshRenderer>();
  auto* b = Make("B").AddComponent<SkinnedMeshRenderer>();
  a->setSharedMaterial(&shared);
  b->setSharedMaterial(&shared);

  // The first call copies the shared material and puts the copy in the renderer's slot. Later
  // calls return that same copy, and sharedMaterial() gives it too.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared);
  EXPECT_EQ(own->name(), "Grid (Instance)");
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_FLOAT_EQ(own->GetFloat("_GridDuration"), 3);

  // Changes to the copy must reach neither the original nor the other renderer, which still uses
  // the original.
  own->SetFloat("_GridDuration", 5);
  own->EnableKeyword("_ENERGY_GRID");
  EXPECT_FLOAT_EQ(shared.GetFloat("_GridDuration"), 3);
  EXPECT_FALSE(shared.IsKeywordEnabled("_ENERGY_GRID"));
  EXPECT_EQ(b->sharedMaterial(), &shared);

  // A Ref reads as null once its target is destroyed, whereas the raw pointer would dangle and
  // could not be checked.
  Ref<Material> kept(own);
  world().Destroy(&a->sceneObject());
  Frames(1);
  EXPECT_EQ(kept, nullptr);  // the copy goes with its renderer
  EXPECT_NE(b->sharedMaterial(), nullptr);
}

TEST_F(WorldTest, MaterialPropertiesByNameAndIdKeywordsAndShaderDeclarations) {
  auto shader = std::make_unique<Shader>();
  shader->properties = {"_BlurIntensity"};
  Material& m = Material::Create(world(), "Blur", static_cast<Shader*>(world().assets().Keep(std::move(shader))));
  EXPECT_TRUE(m.HasProperty("_BlurIntensity"));  // declared, not yet set
  EXPECT_FALSE(m.HasProperty("_VelocityVector"));
  // A declared property without a value reads as zero instead of failing.
  EXPECT_FLOAT_EQ(m.GetFloat("_BlurIntensity"), 0);

  // The id is stable for a name, so a value set through the id can be read back through the name.
  int id = Shader::PropertyToID("_VelocityVector");
  EXPECT_EQ(Shader::PropertyToID("_VelocityVector"), id);
  m.SetVector(id, {0.08f, 0, 0, 0});
  EXPECT_EQ(m.GetVector("_VelocityVector"), Vec4(0.08f, 0, 0, 0));
  m.SetColor("_Color", Color::Red());
  EXPECT_EQ(m.color(), Color::Red());
  EXPECT_EQ(m.GetColor("_Tint"), Color::Clear());

  m.EnableKeyword("_ENERGY_GRID");
  // Enabling twice stores the keyword once, so a single disable is enough to remove it.
  m.EnableKeyword("_ENERGY_GRID");
  EXPECT_EQ(m.shaderKeywords.size(), 1u);
  m.DisableKeyword("_ENERGY_GRID");
  EXPECT_FALSE(m.IsKeywordEnabled("_ENERGY_GRID"));
}

TEST_F(WorldTest, LodGroupChoosesTheLevelByScreenHeight) {
  Camera* cam = Make("Camera").AddComponent<Camera>();
  cam->fieldOfView = 90;  // the view is 2d high at distance d
  auto* group = Make("Tree").AddComponent<LODGroup>();
  group->size = 10;
  LOD near, mid, far;
  near.screenRelativeTransitionHeight = 0.5f;
  mid.screenRelativeTransitionHeight = 0.25f;
  far.screenRelativeTransitionHeight = 0.1f;
  group->SetLODs({near, mid, far});
  // Relative height = 10 / (2 d): level 0 up to 10 m, level 1 up to 20 m, level 2 up to 50 m, then culled.
  for (auto [distance, level] : {std::pair{5.0f, 0}, {10.0f, 0}, {15.0f, 1}, {40.0f, 2}, {60.0f, -1}}) {
    // A height equal to the threshold still belongs to the finer level: at 10 m it is 10 / 20 =
    // 0.5, level 0. At 15 m it is 0.33, below 0.5 but above 0.25, so level 1; at 60 m it is 0.083,
    // below the last threshold, so -1.
    group->transform().setPosition({0, 0, distance});
    EXPECT_EQ(group->ActiveLOD(*cam), level) << distance;
  }
  // The group still stands at 60 m, where distance alone gives -1, so a 1 can only come from the
  // forced level.
  group->ForceLOD(1);
  EXPECT_EQ(group->ActiveLOD(*cam), 1);
  group->ForceLOD(-1);
  EXPECT_EQ(group->ActiveLOD(*cam), -1);
}

TEST_F(WorldTest, LineRendererRefusesPointsOutsideItsList) {
  auto* line = Make("Rope").AddComponent<LineRenderer>();
  line->setPositionCount(2);
  line->SetPosition(1, {0, 3, 0});
  // With two points the valid indices are 0 and 1. This call logs an error and leaves the stored
  // points alone.
  line->SetPosition(2, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(1), Vec3(0, 3, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "point 2 is outside its 2 points"));
  // Half the width, 1, is added on every side of the points (0, 0, 0) and (0, 3, 0); the first was
  // never set and lies at the origin.
  line->startWidth = line->endWidth = 2;
  ExpectVec(line->bounds().min(), {-1, -1, -1});
  ExpectVec(line->bounds().max(), {1, 4, 1});
}

TEST_F(WorldTest, TrailKeepsPointsForItsTimeWhileTheObjectMoves) {
  auto* trail = Make("Board").AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  // One metre per frame at 10 frames a second: a point each frame, each living 5 frames.
  for (int i = 0; i < 10; ++i) {
    // Moved before the frame runs, so that frame's point is taken at the new position.
    trail->transform().setPosition({static_cast<float>(i), 0, 0});
    Frames(1, 0.1f);
  }
  // The points from x = 0 to 4 have outlived the half second. Index 0 is the oldest one left, the
  // last index the newest.
  ASSERT_EQ(trail->positionCount(), 5);
  EXPECT_EQ(trail->GetPosition(0), Vec3(5, 0, 0));
  EXPECT_EQ(trail->GetPosition(4), Vec3(9, 0, 0));

  Frames(1, 0.1f);  // standing still adds nothing
  EXPECT_EQ(trail->positionCount(), 4);
  // Existing points keep ageing with emission off: the jump to x = 20 adds none, and two frames
  // take the count from 4 to 2.
  trail->emitting = false;
  trail->transform().setPosition({20, 0, 0});
  Frames(2, 0.1f);
  EXPECT_EQ(trail->positionCount(), 2);
  trail->time = 0;  // a trail of no length
  Frames(1, 0.1f);
  EXPECT_EQ(trail->positionCount(), 0);

  trail->time = 1;
  trail->emitting = true;
  // The object has not moved since the last frame, yet an empty trail gets its first point at
  // once.
  Frames(1, 0.1f);
  EXPECT_EQ(trail->positionCount(), 1);
  // Takes effect immediately, without waiting for a frame.
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
