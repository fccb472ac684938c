// The spline copy into the spline computer: one world point per knot with both handles on their own
// sides, the object's transform applied to positions, handles and normals, the knot rotation to the
// normal, and a copy whose curve is the container's.

#include "game/track/auto_spline_computer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/spline/bezier_curve.h"
#include "engine/spline/spline_mesh_generator.h"
#include "tests/support/world_test.h"

namespace {

using engine::BezierKnot;
using engine::SplinePoint;
using engine::Vec3;
using skate::AutoSplineComputer;
namespace math = engine::math;

class AutoSplineComputerTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    road = &Make("Road");
    road->transform().setPosition(Vec3(10, 1, -5));
    road->transform().setRotation(math::Euler(0, 90, 0));
    road->transform().setLocalScale(Vec3(2));
    tool = road->AddComponent<AutoSplineComputer>();
    container = road->GetComponent<engine::SplineContainer>();
    engine::Spline& s = container->AddSpline();
    // Mirrored tangents, a banked middle knot.
    s.Add(BezierKnot(Vec3(0, 0, 0), Vec3(0, 0, -2), Vec3(0, 0, 2)));
    s.Add(BezierKnot(Vec3(4, 0, 8), Vec3(-1, 0, -2), Vec3(1, 0, 2), math::Euler(0, 0, 30)));
    s.Add(BezierKnot(Vec3(4, 2, 16), Vec3(0, -1, -3), Vec3(0, 1, 3)));
  }

  engine::SceneObject* road = nullptr;
  AutoSplineComputer* tool = nullptr;
  engine::SplineContainer* container = nullptr;
};

TEST_F(AutoSplineComputerTest, CopiesEveryKnotAsAWorldPointWithHandlesOnTheirOwnSides) {
  ASSERT_NE(container, nullptr);  // brought along by the tool
  tool->EnsureSplineComputer();
  auto* computer = road->GetComponent<engine::SplineComputer>();
  ASSERT_NE(computer, nullptr);
  EXPECT_TRUE(log.Has("[AutoSpline] Added SplineComputer to Road"));
  EXPECT_EQ(computer->space(), engine::SplineSpace::Local);
  EXPECT_EQ(computer->interpolation(), engine::SplineInterpolation::Bezier);
  EXPECT_EQ(computer->sampleRate(), 10);

  const engine::Transform& frame = road->transform();
  const std::vector<SplinePoint> points = computer->GetPoints(engine::SplineSpace::World);
  const std::vector<BezierKnot>& knots = container->spline()->knots();
  ASSERT_EQ(points.size(), knots.size());
  for (size_t i = 0; i < knots.size(); ++i) {
    const BezierKnot& k = knots[i];
    const SplinePoint& p = points[i];
    EXPECT_LT(math::Distance(p.position, frame.TransformPoint(k.position)), 1e-4f) << i;
    EXPECT_LT(math::Distance(p.tangent, frame.TransformPoint(k.position + k.tangentIn)), 1e-4f) << i;
    EXPECT_LT(math::Distance(p.tangent2, frame.TransformPoint(k.position + k.tangentOut)), 1e-4f) << i;
    // The two handles lie on opposite sides of the point.
    EXPECT_LT(glm::dot(p.tangent - p.position, p.tangent2 - p.position), 0.0f) << i;
    const Vec3 up = math::Normalized(frame.TransformDirection(math::Rotate(k.rotation, math::kUp)));
    EXPECT_LT(math::Distance(p.normal, up), 1e-4f) << i;
    EXPECT_EQ(p.size, 1.0f);
    EXPECT_EQ(p.color, engine::Color::White());
    EXPECT_EQ(p.pointType, engine::SplinePointType::SmoothMirrored);
  }
  // The banked knot's normal leans (its rotation turns the up vector), also in the world.
  EXPECT_LT(points[1].normal.y, 0.9f);

  // The copy's curve is the container's, carried into the world.
  for (int c = 0; c < 2; ++c) {
    const engine::BezierCurve curve = container->spline()->GetCurve(c).Transformed(frame.localToWorldMatrix());
    for (float u : {0.25f, 0.5f, 0.75f}) {
      const Vec3 copy = computer->EvaluatePosition((static_cast<float>(c) + u) / 2.0f);
      EXPECT_LT(math::Distance(copy, curve.Position(u)), 1e-3f) << c << " " << u;
    }
  }
}

TEST_F(AutoSplineComputerTest, TheSecondLibrarysMeshGeneratorFollowsTheCopy) {
  tool->EnsureSplineComputer();
  auto* generator = road->AddComponent<engine::SplineMeshGenerator>();
  ASSERT_NE(generator->mesh(), nullptr);
  // 2 segments × 10 samples + 1, two vertices across each.
  EXPECT_EQ(generator->mesh()->vertexCount(), 2u * 21u);
  // A new copy after an edit of the container is built again.
  engine::Ref<engine::Mesh> before = generator->mesh();
  container->spline()->Add(BezierKnot(Vec3(4, 2, 24)));
  tool->ConvertToSplineComputer();
  EXPECT_NE(generator->mesh(), before.get());
  EXPECT_EQ(generator->mesh()->vertexCount(), 2u * 31u);
}

TEST_F(AutoSplineComputerTest, AnExistingComputerIsReusedAndAnEmptySplineLeavesItAlone) {
  auto* computer = road->AddComponent<engine::SplineComputer>();
  computer->SetPoints({SplinePoint(Vec3(1, 2, 3))});
  container->spline()->Clear();
  tool->EnsureSplineComputer();
  EXPECT_FALSE(log.Contains("Added SplineComputer"));
  ASSERT_EQ(computer->pointCount(), 1);
  EXPECT_EQ(computer->GetPoint(0).position, Vec3(1, 2, 3));
  container->RemoveSplineAt(0);
  tool->ConvertToSplineComputer();
  EXPECT_EQ(computer->pointCount(), 1);
}

}  // namespace
