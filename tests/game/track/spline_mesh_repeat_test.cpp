// The deformer's repeating modes: rigid copies at evenly spaced parameters (Repeat) and bent copies
// laid end to end (BendAndRepeat), their counts, rotation offset, ranges, submeshes and UVs, and
// meshes past the reach of 16-bit indices.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/track/spline_mesh_deformer_fixture.h"

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using skate::SplineMeshDeformer;
using DeformMode = SplineMeshDeformer::DeformMode;
namespace math = engine::math;

constexpr float kTol = 1e-3f;
constexpr size_t kBoxVertices = 24;

// The vertices of one copy (or segment) of the box in a built mesh.
std::vector<Vec3> Block(const Mesh& m, size_t copy) {
  const auto begin = m.vertices().begin() + static_cast<std::ptrdiff_t>(copy * kBoxVertices);
  return {begin, begin + static_cast<std::ptrdiff_t>(kBoxVertices)};
}

// A straight 10 m spline along +z.
class RepeatTest : public skate::testing::DeformerFixture {
 protected:
  void SetUp() override {
    DeformerFixture::SetUp();
    skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10)});
  }
};

struct CountCase {
  float repeatCount;
  int count;
};

class RepeatCountTest : public RepeatTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RepeatCountTest, RepeatPlacesCountPlusOneRigidCopiesAtEvenParameters) {
  const CountCase& c = GetParam();
  deformer->deformMode = DeformMode::Repeat;
  deformer->repeatCount = c.repeatCount;
  Mesh* mesh = Build();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Deformed_Repeat_Box");
  // One submesh per copy, each the base mesh's first.
  ASSERT_EQ(mesh->subMeshCount(), c.count + 1);
  ASSERT_EQ(mesh->vertexCount(), kBoxVertices * static_cast<size_t>(c.count + 1));
  for (int j = 0; j <= c.count; ++j) {
    // Copy j's back face sits on the spline point at t = j / count; the last copy reaches past the end.
    const float start = 10.0f * static_cast<float>(j) / static_cast<float>(c.count);
    EXPECT_LT(skate::testing::MaxDistance(Block(*mesh, static_cast<size_t>(j)),
                                          Expected(*box, [&](Vec3 v) { return Vec3(v.x, v.y, start + v.z + 0.5f); })),
              kTol)
        << "copy " << j;
    EXPECT_EQ(mesh->GetTriangles(j).size(), box->GetTriangles(0).size());
  }
  EXPECT_TRUE(log.Has("🔁 Repeating " + std::to_string(c.count) + " times"));
  EXPECT_TRUE(log.Has("✅ Repeat complete: " + std::to_string(c.count + 1) + " submeshes, Pivot-scaled: True"));
}

TEST_P(RepeatCountTest, BendAndRepeatBendsCountCopiesOverEqualShares) {
  const CountCase& c = GetParam();
  deformer->deformMode = DeformMode::BendAndRepeat;
  deformer->repeatCount = c.repeatCount;
  Mesh* mesh = Build();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Deformed_BendRepeat_Box");
  EXPECT_EQ(mesh->subMeshCount(), 1);
  ASSERT_EQ(mesh->vertexCount(), kBoxVertices * static_cast<size_t>(c.count));
  const float share = 10.0f / static_cast<float>(c.count);
  for (int i = 0; i < c.count; ++i) {
    EXPECT_LT(skate::testing::MaxDistance(Block(*mesh, static_cast<size_t>(i)), Expected(*box, [&](Vec3 v) {
                return Vec3(v.x, v.y, share * (static_cast<float>(i) + v.z + 0.5f));
              })),
              kTol)
        << "segment " << i;
  }
  EXPECT_EQ(mesh->GetTriangles(0).size(), box->GetTriangles(0).size() * static_cast<size_t>(c.count));
  EXPECT_TRUE(log.Has("🔁🎯 Bend and Repeat: " + std::to_string(c.count) + " segments, 1 submeshes (Range: False)"));
  EXPECT_TRUE(log.Has("✅ Bend+Repeat complete: Pivot-scaled: True"));
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatCountTest,
                         ::testing::Values(CountCase{1, 1}, CountCase{2.5f, 2}, CountCase{3.5f, 4}, CountCase{0, 1},
                                           CountCase{-2, 1}, CountCase{NAN, 1}),
                         [](const ::testing::TestParamInfo<CountCase>& i) {
                           return "Case" + std::to_string(i.index) + "_Count" + std::to_string(i.param.count);
                         });

TEST_F(RepeatTest, RepeatTurnsCopiesByTheRotationOffsetAboutTheSplineUp) {
  deformer->baseMesh = &skate::testing::MakeBox(world(), Vec3(-1, -0.5f, -0.5f), Vec3(1, 0.5f, 0.5f));
  deformer->deformMode = DeformMode::Repeat;
  deformer->rotationOffset = Vec3(0, 90, 0);
  Mesh* mesh = Build();
  ASSERT_NE(mesh, nullptr);
  // Copy 0 at the origin: turned a quarter about +y, (x, y, z) -> (z, y, -x), then moved by the
  // turned (0, 0, 0.5).
  EXPECT_LT(skate::testing::MaxDistance(Block(*mesh, 0), Expected(*deformer->baseMesh, [](Vec3 v) {
              return Vec3(v.z + 0.5f, v.y, -v.x);
            })),
            kTol);
}

TEST_F(RepeatTest, RepeatWithoutPivotScalesEachCopyInItsMatrix) {
  deformer->deformMode = DeformMode::Repeat;
  deformer->scaleFromPivot = false;
  deformer->scaleMultiplier = Vec3(2, 1, 1);
  Mesh* mesh = Build();
  ASSERT_NE(mesh, nullptr);
  EXPECT_LT(skate::testing::MaxDistance(Block(*mesh, 1),
                                        Expected(*box, [](Vec3 v) { return Vec3(2 * v.x, v.y, 10 + v.z + 0.5f); })),
            kTol);
}

TEST_F(RepeatTest, TwoSubmeshesStayApartInBendAndRepeatAndOnlyTheFirstRepeats) {
  deformer->baseMesh = &skate::testing::MakeBox(world(), Vec3(-0.5f), Vec3(0.5f), /*twoSubMeshes=*/true);
  deformer->repeatCount = 2;
  deformer->deformMode = DeformMode::BendAndRepeat;
  Mesh* bent = Build();
  ASSERT_EQ(bent->subMeshCount(), 2);
  EXPECT_EQ(bent->GetTriangles(0).size(), 2 * deformer->baseMesh->GetTriangles(0).size());
  EXPECT_EQ(bent->GetTriangles(1).size(), 2 * deformer->baseMesh->GetTriangles(1).size());
  // The second segment's indices point at its own vertices.
  EXPECT_EQ(bent->GetTriangles(1).back(), deformer->baseMesh->GetTriangles(1).back() + kBoxVertices);

  deformer->SetDeformMode(DeformMode::Repeat);
  Mesh* repeated = deformer->deformedMesh();
  ASSERT_EQ(repeated->subMeshCount(), 3);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(repeated->GetTriangles(s).size(), deformer->baseMesh->GetTriangles(0).size());
}

TEST_F(RepeatTest, BendAndRepeatOfOneSegmentIsBendWithoutTheVolumeStep) {
  deformer->recalculateNormals = false;
  deformer->maintainVolume = true;  // read by Bend only
  deformer->stretchToFit = true;
  deformer->deformMode = DeformMode::Bend;
  const std::vector<Vec3> squeezed = Build()->vertices();
  deformer->maintainVolume = false;
  const Mesh* bend = Build();
  const std::vector<Vec3> bendVertices = bend->vertices(), bendNormals = bend->normals();
  deformer->maintainVolume = true;
  deformer->SetDeformMode(DeformMode::BendAndRepeat);
  EXPECT_LT(skate::testing::MaxDistance(deformer->deformedMesh()->vertices(), bendVertices), 1e-5f);
  EXPECT_LT(skate::testing::MaxDistance(deformer->deformedMesh()->normals(), bendNormals), 1e-5f);
  EXPECT_GT(skate::testing::MaxDistance(squeezed, bendVertices), 0.1f);
}

TEST_F(RepeatTest, StretchedUVsOfBendAndRepeatRunOverTheWholeResult) {
  deformer->deformMode = DeformMode::BendAndRepeat;
  deformer->repeatCount = 2;
  deformer->preserveUVs = false;
  deformer->stretchUVsAlongSpline = true;
  deformer->uvTiling = 2;
  deformer->useSplineRange = true;  // a range changes where the copies go, not their UVs
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 20)});
  deformer->startKnotIndex = 1;
  Mesh* mesh = Build();
  ASSERT_EQ(mesh->uv().size(), mesh->vertexCount());
  for (size_t k = 0; k < mesh->vertexCount(); ++k) {
    const size_t segment = k / kBoxVertices, j = k % kBoxVertices;
    const float lambda = box->vertices()[j].z + 0.5f;
    EXPECT_NEAR(mesh->uv()[k].x, box->uv()[j].x * 2, 1e-5f);
    EXPECT_NEAR(mesh->uv()[k].y, (static_cast<float>(segment) + lambda) / 2 * 2, 1e-5f);
  }
}

TEST_F(RepeatTest, RepeatOverARangeStartsAndEndsOnTheRangeEnds) {
  spline->Clear();
  skate::testing::AddPolyline(*spline, {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)});
  deformer->deformMode = DeformMode::Repeat;
  deformer->useSplineRange = true;
  deformer->startKnotIndex = 1;
  deformer->repeatCount = 2;
  Mesh* mesh = Build();
  ASSERT_EQ(mesh->subMeshCount(), 3);
  // Along +x the copies are turned a quarter: (x, y, z) -> (z, y, -x), back face on the spline point.
  for (size_t j = 1; j <= 2; ++j) {
    const float start = 5.0f * static_cast<float>(j);
    EXPECT_LT(skate::testing::MaxDistance(Block(*mesh, j), Expected(*box, [&](Vec3 v) {
                return Vec3(start + v.z + 0.5f, v.y, 10 - v.x);
              })),
              kTol)
        << j;
  }
  // Copy 0's back face is centred on the range's first knot (whichever leg's tangent the corner takes).
  Vec3 back(0.0f);
  int n = 0;
  const std::vector<Vec3> first = Block(*mesh, 0);
  for (size_t i = 0; i < kBoxVertices; ++i)
    if (box->vertices()[i].z < 0) back += first[i], ++n;
  EXPECT_LT(math::Distance(back / static_cast<float>(n), Vec3(0, 0, 10)), kTol);
}

// 3000 copies of a 24-vertex box hold 72 000 vertices: every index must still reach its own copy.
TEST_F(RepeatTest, LargeRepeatsKeepEveryIndexOnItsOwnCopy) {
  for (DeformMode mode : {DeformMode::BendAndRepeat, DeformMode::Repeat}) {
    deformer->deformMode = mode;
    deformer->repeatCount = 3000;
    deformer->recalculateNormals = false;
    Mesh* mesh = Build();
    ASSERT_NE(mesh, nullptr);
    const size_t copies = mode == DeformMode::Repeat ? 3001 : 3000;
    ASSERT_EQ(mesh->vertexCount(), kBoxVertices * copies);
    const std::vector<uint32_t> all = mesh->triangles();
    ASSERT_EQ(all.size(), box->indexCount() * copies);
    const size_t perCopy = box->indexCount();
    for (size_t k = 0; k < all.size(); ++k) {
      const size_t copy = k / perCopy;
      ASSERT_GE(all[k], copy * kBoxVertices) << k;
      ASSERT_LT(all[k], (copy + 1) * kBoxVertices) << k;
    }
    EXPECT_GT(mesh->vertexCount(), 65536u);
  }
}

}  // namespace
