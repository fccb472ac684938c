// The spline mesh deformer's Bend mode and its shared pieces: the vertex mapping on straight, turned
// and curved splines, pivots and pivot scaling, offsets, volume preservation, knot ranges, UVs, the
// set-ups it refuses, and the lifecycle of the meshes it builds.

#include "game/track/spline_mesh_deformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_traits.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/track/spline_mesh_deformer_fixture.h"

namespace {

using engine::LogLevel;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using skate::SplineMeshDeformer;
using DeformMode = SplineMeshDeformer::DeformMode;
using PivotMode = SplineMeshDeformer::PivotMode;
namespace math = engine::math;

constexpr float kTol = 1e-3f;

using DeformerTest = skate::testing::DeformerFixture;

TEST_F(DeformerTest, BendsTheBaseMeshOverAStraightSplineAtFullSize) {
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  deformer->recalculateNormals = false;
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  EXPECT_EQ(bent->name(), "Deformed_Bend_Box");
  EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh(), bent);
  // Back face at t = 0, front face at t = 1; x along the spline's right, y along its up.
  EXPECT_LT(skate::testing::MaxDistance(bent->vertices(),
                                        Expected(*box, [](Vec3 v) { return Vec3(v.x, v.y, 10 * (v.z + 0.5f)); })),
            kTol);
  EXPECT_LT(skate::testing::MaxDistance(bent->normals(), box->normals()), kTol);
  EXPECT_EQ(bent->GetTriangles(0), box->GetTriangles(0));
  EXPECT_TRUE(log.Has("📏 Mesh bounds: [-0.500, 0.500], Length: 1.000"));
  EXPECT_TRUE(log.Has("📏 Spline length: 10.000 (Range: False)"));
  EXPECT_TRUE(log.Has("📍 Pivot: (0.00, 0.50, 0.00), Scale from pivot: True"));
  EXPECT_TRUE(log.Has("✅ Bend complete: 1 submeshes preserved, Pivot-scaled: True"));
  EXPECT_TRUE(log.Has("🔍 Caching base mesh: Box"));
  EXPECT_TRUE(log.Has("   Pivot (CenterTop): (0.00, 0.50, 0.00)"));
  EXPECT_TRUE(log.Has("   SubMesh 0: 36 triangles"));
}

struct PivotCase {
  const char* name;
  PivotMode pivot;
  bool scaleFromPivot;
  Vec3 scale;
  Vec3 customOffset;
  Vec3 (*expect)(Vec3);  // box vertex -> bent vertex on the straight 10 m spline
};

class DeformerPivotTest : public DeformerTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(DeformerPivotTest, ScalesAboutThePivotBeforeMapping) {
  const PivotCase& c = GetParam();
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  deformer->pivotMode = c.pivot;
  deformer->scaleFromPivot = c.scaleFromPivot;
  deformer->scaleMultiplier = c.scale;
  deformer->customPivotOffset = c.customOffset;
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  EXPECT_LT(skate::testing::MaxDistance(bent->vertices(), Expected(*box, c.expect)), kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Pivots, DeformerPivotTest,
    ::testing::Values(
        // The lengthwise scale moves vertices along the spline while aMin and L stay the unscaled ones.
        PivotCase{"HalfLength", PivotMode::CenterTop, true, Vec3(1, 1, 0.5f), Vec3(0),
                  [](Vec3 v) { return Vec3(v.x, v.y, 10 * (0.5f * v.z + 0.5f)); }},
        // Past the ends the parameter is clamped to 0 and 1.
        PivotCase{"DoubleLength", PivotMode::CenterTop, true, Vec3(1, 1, 2), Vec3(0),
                  [](Vec3 v) { return Vec3(v.x, v.y, v.z > 0 ? 10.0f : 0.0f); }},
        PivotCase{"TopStaysPut", PivotMode::CenterTop, true, Vec3(2, 2, 1), Vec3(0),
                  [](Vec3 v) { return Vec3(2 * v.x, 0.5f + 2 * (v.y - 0.5f), 10 * (v.z + 0.5f)); }},
        PivotCase{"BottomStaysPut", PivotMode::CenterBottom, true, Vec3(2, 2, 1), Vec3(0),
                  [](Vec3 v) { return Vec3(2 * v.x, -0.5f + 2 * (v.y + 0.5f), 10 * (v.z + 0.5f)); }},
        PivotCase{"CustomRightEdge", PivotMode::Custom, true, Vec3(2, 1, 1), Vec3(0.5f, 0, 0),
                  [](Vec3 v) { return Vec3(0.5f + 2 * (v.x - 0.5f), v.y, 10 * (v.z + 0.5f)); }},
        // Without the pivot the scale acts in the spline frame; its lengthwise part has no effect.
        PivotCase{"SplineFrameScale", PivotMode::CenterTop, false, Vec3(2, 3, 0.5f), Vec3(0),
                  [](Vec3 v) { return Vec3(2 * v.x, 3 * v.y, 10 * (v.z + 0.5f)); }}),
    [](const ::testing::TestParamInfo<PivotCase>& i) { return std::string(i.param.name); });

TEST_F(DeformerTest, PivotPointsComeFromTheMeshBounds) {
  struct Case {
    PivotMode mode;
    Vec3 pivot;  // of the box -0.5 .. 0.5
  };
  const Case cases[] = {{PivotMode::Center, {0, 0, 0}},          {PivotMode::CenterTop, {0, 0.5f, 0}},
                        {PivotMode::CenterBottom, {0, -0.5f, 0}}, {PivotMode::CenterFront, {0, 0, 0.5f}},
                        {PivotMode::CenterBack, {0, 0, -0.5f}},   {PivotMode::CenterLeft, {-0.5f, 0, 0}},
                        {PivotMode::CenterRight, {0.5f, 0, 0}},   {PivotMode::TopFront, {0, 0.5f, 0.5f}},
                        {PivotMode::TopBack, {0, 0.5f, -0.5f}},   {PivotMode::BottomFront, {0, -0.5f, 0.5f}},
                        {PivotMode::BottomBack, {0, -0.5f, -0.5f}}, {PivotMode::Custom, {1, 2, 3}}};
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  deformer->customPivotOffset = Vec3(1, 2, 3);
  Build();
  for (const Case& c : cases) {
    deformer->SetPivotMode(c.mode);
    EXPECT_LT(math::Distance(deformer->calculatedPivot(), c.pivot), 1e-6f) << static_cast<int>(c.mode);
  }
  EXPECT_TRUE(log.Has("🔄 Pivot recalculated for mode 'BottomBack': (0.00, -0.50, -0.50)"));
  EXPECT_TRUE(log.Has("   Bounds: center=(0.00, 0.00, 0.00), size=(1.00, 1.00, 1.00)"));
  EXPECT_TRUE(log.Has("   Min=(-0.50, -0.50, -0.50), Max=(0.50, 0.50, 0.50)"));
}

// Knots (0,0,0), (0,0,10), (10,0,10): two straight 10 m legs, the second running along +x, whose
// right vector is -z.
class TurnedDeformerTest : public DeformerTest {
 protected:
  void SetUp() override {
    DeformerTest::SetUp();
    skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)});
    deformer->useSplineRange = true;
    deformer->startKnotIndex = 1;
  }
};

TEST_F(TurnedDeformerTest, BendsOverAKnotRangeOfAMovedAndTurnedContainer) {
  track->transform().setPosition(Vec3(5, 0, 0));
  track->transform().setRotation(math::Euler(0, 90, 0));  // container (a, b, c) -> world (c, b, -a) + (5, 0, 0)
  piece->transform().setPosition(Vec3(0, 1, 0));
  deformer->recalculateNormals = false;
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  // In the container: (10 (z + 0.5), y, 10 - x); in the world (15 - x, y, -10 (z + 0.5)); in Piece one
  // metre lower.
  EXPECT_LT(skate::testing::MaxDistance(
                bent->vertices(),
                Expected(*box, [](Vec3 v) { return Vec3(15 - v.x, v.y - 1, -10 * (v.z + 0.5f)); })),
            kTol);
  // Normals turn with the frame and the container's rotation: +x (the spline's right, -z) -> world -x.
  // (Checked at the front face: the back face sits on the corner knot, where the tangent may be
  // either leg's.)
  for (size_t i = 0; i < box->vertexCount(); ++i) {
    const Vec3 n = box->normals()[i];
    if (box->vertices()[i].z <= 0) continue;
    EXPECT_LT(math::Distance(bent->normals()[i], Vec3(-n.x, n.y, -n.z)), kTol) << i;
  }
  EXPECT_FLOAT_EQ(deformer->rangeStartT(), 0.5f);
  EXPECT_FLOAT_EQ(deformer->rangeEndT(), 1.0f);
  EXPECT_TRUE(log.Has("📏 Spline Range: Knots [2 → 2], T [0.500 → 1.000], Length: 10.000"));
  EXPECT_TRUE(log.Has("📏 Spline length: 10.000 (Range: True)"));
}

TEST_F(TurnedDeformerTest, OffsetsFollowTheSplineFrameOrTheContainerAxes) {
  struct Case {
    Vec3 offset;
    bool inSplineSpace;
    Vec3 shift;  // of every vertex, against the mesh without offset
  };
  const Case cases[] = {{Vec3(1, 0, 0), true, Vec3(0, 0, -1)},   // the spline's right on the +x leg
                        {Vec3(0, 2, 0), true, Vec3(0, 2, 0)},    // its up
                        {Vec3(0, 0, 0.5f), true, Vec3(0.5f, 0, 0)},  // along its tangent
                        {Vec3(1, 0, 0), false, Vec3(1, 0, 0)},   // the container's own x
                        {Vec3(0, 0, 0), true, Vec3(0, 0, 0)}};
  const std::vector<Vec3> plain = Build()->vertices();
  for (const Case& c : cases) {
    deformer->SetDeformOffset(c.offset, c.inSplineSpace);
    std::vector<Vec3> expect = plain;
    for (Vec3& v : expect) v += c.shift;
    EXPECT_LT(skate::testing::MaxDistance(deformer->deformedMesh()->vertices(), expect), kTol)
        << math::ToString(c.offset) << " " << c.inSplineSpace;
  }
}

TEST_F(DeformerTest, FollowsACurveKeepingTheCrossSection) {
  // A quarter circle of radius 10 about (10, 0, 0), turning right from +z to +x.
  const float k = 10 * 0.5522847f;
  spline->Add(engine::BezierKnot(Vec3(0, 0, 0), Vec3(0), Vec3(0, 0, k)));
  spline->Add(engine::BezierKnot(Vec3(10, 0, 10), Vec3(-k, 0, 0), Vec3(0)));
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  const Vec3 centre(10, 0, 0);
  for (size_t i = 0; i < box->vertexCount(); ++i) {
    const Vec3 v = box->vertices()[i], out = bent->vertices()[i];
    // The right side (+x of the mesh) lies toward the centre of the turn.
    EXPECT_NEAR(math::Distance(Vec3(out.x, 0, out.z), centre), 10 - v.x, 0.02f) << i;
    EXPECT_NEAR(out.y, v.y, 1e-4f) << i;
  }
}

struct VolumeCase {
  float splineLength;
  bool stretchToFit;
  float factor;  // on the cross-section of the 2 m box
};

class DeformerVolumeTest : public DeformerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(DeformerVolumeTest, ScalesTheCrossSectionAgainstTheStretch) {
  const VolumeCase& c = GetParam();
  deformer->baseMesh = &skate::testing::MakeBox(world(), Vec3(-0.5f, -0.5f, -1), Vec3(0.5f, 0.5f, 1));
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, c.splineLength)});
  deformer->maintainVolume = true;
  deformer->stretchToFit = c.stretchToFit;
  Mesh* bent = Build();
  ASSERT_NE(bent, nullptr);
  const float L = c.splineLength;
  EXPECT_LT(skate::testing::MaxDistance(bent->vertices(), Expected(*deformer->baseMesh, [&](Vec3 v) {
              return Vec3(c.factor * v.x, c.factor * v.y, L * (v.z + 1) / 2);
            })),
            kTol);
}

INSTANTIATE_TEST_SUITE_P(Volume, DeformerVolumeTest,
                         ::testing::Values(VolumeCase{20, true, 0.1f},  // stretched ten-fold: a tenth across
                                           VolumeCase{0.1f, true, 10},  // squeezed 0.05 is held at 0.1
                                           VolumeCase{20, false, 1}, VolumeCase{2, true, 1}),
                         [](const ::testing::TestParamInfo<VolumeCase>& i) {
                           return "Case" + std::to_string(i.index) + (i.param.stretchToFit ? "_Stretch" : "_Fixed");
                         });

TEST_F(DeformerTest, ClampsKnotRanges) {
  struct Case {
    int start, end;
    bool closed;
    float startT, endT, length;
    const char* log;
  };
  const Case cases[] = {
      {1, -1, false, 1 / 3.0f, 1, 20, "📏 Spline Range: Knots [2 → 3], T [0.333 → 1.000], Length: 20.000"},
      {2, 2, false, 2 / 3.0f, 1, 10, "📏 Spline Range: Knots [3 → 3], T [0.667 → 1.000], Length: 10.000"},
      {5, -1, false, 2 / 3.0f, 1, 10, "📏 Spline Range: Knots [3 → 3], T [0.667 → 1.000], Length: 10.000"},
      {-4, 1, false, 0, 1 / 3.0f, 10, "📏 Spline Range: Knots [1 → 1], T [0.000 → 0.333], Length: 10.000"},
      // The closing curve (30 m back to the start) never counts: the range ends half-way.
      {0, -1, true, 0, 0.5f, 30, "📏 Spline Range: Knots [1 → 3], T [0.000 → 0.500], Length: 30.000"},
  };
  for (const Case& c : cases) {
    spline->Clear();
    skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20), Vec3(0, 0, 30)}, c.closed);
    log.Clear();
    deformer->SetSplineRange(true, c.start, c.end);
    ASSERT_NE(deformer->deformedMesh(), nullptr);
    EXPECT_NEAR(deformer->rangeStartT(), c.startT, 1e-5f) << c.log;
    EXPECT_NEAR(deformer->rangeEndT(), c.endT, 1e-5f) << c.log;
    EXPECT_NEAR(deformer->rangeLength(), c.length, 1e-3f) << c.log;
    EXPECT_TRUE(log.Has(c.log)) << c.log;
  }
  // The open range 1 .. 3 lays the box from z = 10 to z = 30.
  spline->Clear();
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20), Vec3(0, 0, 30)});
  deformer->SetSplineRange(true, 1, -1);
  EXPECT_NEAR(deformer->deformedMesh()->bounds().min().z, 10, kTol);
  EXPECT_NEAR(deformer->deformedMesh()->bounds().max().z, 30, kTol);
}

TEST_F(DeformerTest, KeepsOrStretchesTheUVs) {
  struct Case {
    bool preserve, stretch;
    float tiling;
    Vec2 (*expect)(Vec2 uv, float t);
  };
  const Case cases[] = {
      {true, true, 2, [](Vec2 uv, float) { return uv * 2.0f; }},  // preserving wins over stretching
      {false, false, 3, [](Vec2 uv, float) { return uv * 3.0f; }},
      {false, true, 2, [](Vec2 uv, float t) { return Vec2(uv.x * 2, t * 2); }},
  };
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  for (const Case& c : cases) {
    deformer->preserveUVs = c.preserve;
    deformer->stretchUVsAlongSpline = c.stretch;
    deformer->uvTiling = c.tiling;
    Mesh* bent = Build();
    ASSERT_EQ(bent->uv().size(), box->vertexCount());
    for (size_t i = 0; i < box->vertexCount(); ++i) {
      const Vec2 want = c.expect(box->uv()[i], box->vertices()[i].z + 0.5f);
      EXPECT_NEAR(bent->uv()[i].x, want.x, 1e-5f);
      EXPECT_NEAR(bent->uv()[i].y, want.y, 1e-5f);
    }
  }
}

// A rebuild that fails validation logs one warning and leaves the mesh shown before.
TEST_F(DeformerTest, RefusesABrokenSetUpWithOneWarningAndKeepsTheMeshShown) {
  struct Case {
    const char* warning;
    std::function<void(DeformerTest&)> breakIt;
  };
  const Case cases[] = {
      {"❌ Spline index -1 không hợp lệ!", [](DeformerTest& t) { t.deformer->splineIndex = -1; }},
      {"❌ Spline index 1 không hợp lệ!", [](DeformerTest& t) { t.deformer->splineIndex = 1; }},
      {"❌ Base Mesh chưa được assign!", [](DeformerTest& t) { t.deformer->baseMesh = nullptr; }},
      {"❌ SplineContainer chưa được assign!", [](DeformerTest& t) { t.deformer->splineContainer = nullptr; }},
      {"❌ SplineContainer không có spline!", [](DeformerTest& t) { t.container->RemoveSplineAt(0); }},
  };
  for (const Case& c : cases) {
    while (container->splineCount() > 0) container->RemoveSplineAt(0);
    spline = &container->AddSpline();
    skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
    deformer->splineContainer = container;
    deformer->splineIndex = 0;
    deformer->baseMesh = box;
    Mesh* before = Build();
    ASSERT_NE(before, nullptr);
    c.breakIt(*this);
    log.Clear();
    deformer->DeformMesh();
    EXPECT_EQ(deformer->deformedMesh(), before) << c.warning;
    EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh(), before) << c.warning;
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
  }
}

// Mesh data that gives the mapping nothing to divide by is refused before any vertex is touched.
TEST_F(DeformerTest, RefusesBaseMeshesWithoutVerticesOrLength) {
  struct Case {
    const char* name;
    std::vector<Vec3> vertices;
    Vec3 axis;
    const char* warning;
  };
  const std::vector<Vec3> flat = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  const Case cases[] = {
      {"Empty", {}, Vec3(0, 0, 1), "❌ Base Mesh 'Empty' has no vertices - nothing to deform!"},
      {"Flat", flat, Vec3(0, 0, 1),
       "❌ Base Mesh 'Flat' has no length along the forward axis (0.00, 0.00, 1.00) - nothing to deform!"},
      {"NoAxis", {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)}, Vec3(0, 0, 0),
       "❌ Base Mesh 'NoAxis' has no length along the forward axis (0.00, 0.00, 0.00) - nothing to deform!"},
  };
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  for (const Case& c : cases) {
    Mesh& mesh = Mesh::Create(world(), c.name);
    mesh.setVertices(c.vertices);
    if (!c.vertices.empty()) mesh.SetTriangles({0, 1, 2}, 0);
    deformer->meshForwardAxis = c.axis;
    log.Clear();
    deformer->SetBaseMesh(&mesh);
    EXPECT_EQ(deformer->deformedMesh(), nullptr) << c.name;
    EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr) << c.name;
    EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning)) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name;
    // Every repeating mode is refused the same way.
    for (DeformMode mode : {DeformMode::Repeat, DeformMode::BendAndRepeat}) {
      deformer->SetDeformMode(mode);
      EXPECT_EQ(deformer->deformedMesh(), nullptr) << c.name;
    }
    deformer->deformMode = DeformMode::Bend;
  }
}

TEST_F(DeformerTest, ShowsAMeshSavedWithTheSceneAtItsFirstFrameWithoutRebuilding) {
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  Mesh& saved = Mesh::Create(world(), "SavedPiece");
  const engine::FieldInfo* field = engine::TypeOf<SplineMeshDeformer>()->FindField("deformedMesh");
  ASSERT_NE(field, nullptr);
  field->set(deformer, engine::Value(static_cast<engine::Object*>(&saved)));
  log.Clear();
  Frames(1);
  EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh(), &saved);
  EXPECT_TRUE(log.Has("✅ Restored deformed mesh: SavedPiece"));
  EXPECT_FALSE(log.Contains("Bend complete"));
}

TEST_F(DeformerTest, BuildsAtItsFirstFrameAndEveryFrameWithAutoUpdateDestroyingTheOldMeshes) {
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  Frames(1);
  engine::Ref<Mesh> first = deformer->deformedMesh();
  ASSERT_TRUE(first);
  deformer->autoUpdate = true;
  const size_t alive = engine::Object::AliveCount();
  Frames(5);
  EXPECT_FALSE(first);  // destroyed by the first rebuild
  EXPECT_NE(deformer->deformedMesh(), nullptr);
  EXPECT_EQ(engine::Object::AliveCount(), alive);  // one mesh at a time
  engine::Ref<Mesh> last = deformer->deformedMesh();
  deformer->ClearMesh();
  Frames(1);
  EXPECT_FALSE(last);
  EXPECT_TRUE(log.Has("✅ Cleared deformed mesh completely"));
  deformer->autoUpdate = false;
  deformer->DeformMesh();
  engine::Ref<Mesh> built = deformer->deformedMesh();
  world().Destroy(deformer);
  Frames(1);
  EXPECT_FALSE(built);
  EXPECT_TRUE(box);  // the base mesh is only read
}

TEST_F(DeformerTest, AddsAMissingMeshFilterWithAnError) {
  engine::SceneObject& bare = Make("Bare");
  auto* d = bare.AddComponent<SplineMeshDeformer>();
  EXPECT_TRUE(log.Has(LogLevel::Error, "MeshFilter component not found! Adding one..."));
  EXPECT_NE(bare.GetComponent<engine::MeshFilter>(), nullptr);
  // The container on its own object is taken when none is set.
  auto* own = bare.AddComponent<engine::SplineContainer>();
  skate::testing::AddPolyline(own->AddSpline(), {Vec3(0, 0, 0), Vec3(0, 0, 4)});
  d->baseMesh = box;
  d->DeformMesh();
  EXPECT_EQ(d->splineContainer.get(), own);
  ASSERT_NE(d->deformedMesh(), nullptr);
}

TEST(SplineMeshDeformerCopyCount, RoundsToTheNearestEvenHalfAndKeepsAtLeastOne) {
  struct Case {
    float count;
    int copies;
  };
  const Case cases[] = {{1, 1},   {0.5f, 1}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {0, 1},
                        {-3, 1},  {7.4f, 7}, {NAN, 1},  {INFINITY, 1}, {-INFINITY, 1}};
  for (const Case& c : cases) EXPECT_EQ(SplineMeshDeformer::CopyCount(c.count), c.copies) << c.count;
}

}  // namespace
