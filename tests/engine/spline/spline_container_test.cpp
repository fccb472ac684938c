// The spline container: its splines in its own frame, answers in the world, copies and data files.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/spline/spline_container.h"
#include "tests/support/field_round_trip.h"
#include "tests/support/world_test.h"

namespace {

using engine::BezierKnot;
using engine::Spline;
using engine::SplineContainer;
using engine::Vec3;
namespace math = engine::math;
using skate::testing::WorldTest;

class SplineContainerTest : public WorldTest {
 protected:
  SplineContainer& MakeContainer() {
    engine::SceneObject& o = Make("Road");
    auto* c = o.AddComponent<SplineContainer>();
    Spline& s = c->AddSpline();
    s.Add(BezierKnot({0, 0, 0}, {0, 0, -2}, {0, 0, 2}, math::Euler(0, 0, 20)));
    s.Add(BezierKnot({0, 0, 10}, {0, 0, -2}, {0, 0, 2}));
    Spline& loop = c->AddSpline();
    loop.SetKnots({BezierKnot({0, 0, 0}), BezierKnot({4, 0, 0}), BezierKnot({4, 0, 4})});
    loop.setClosed(true);
    return *c;
  }
};

TEST_F(SplineContainerTest, AnswersInTheWorldThroughItsTransform) {
  SplineContainer& c = MakeContainer();
  c.transform().setPosition({100, 5, 0});
  c.transform().setRotation(math::Euler(0, 90, 0));  // the road's +z runs along the world's +x
  c.transform().setLocalScale(Vec3(2));

  EXPECT_NEAR(glm::distance(c.EvaluatePosition(0, 0.5f), Vec3(110, 5, 0)), 0.0f, 1e-3f);
  EXPECT_GT(glm::dot(math::Normalized(c.EvaluateTangent(0, 0.5f)), Vec3(1, 0, 0)), 0.9999f);
  EXPECT_NEAR(c.CalculateLength(0), 20.0f, 1e-3f);
  EXPECT_NEAR(c.spline()->GetLength(), 10.0f, 1e-4f);  // the spline itself stays in the container's frame
  // The up vector turns with the container: the knot's 20 degree roll about its own z becomes one
  // about the world's x.
  Vec3 up = c.EvaluateUpVector(0, 0.0f);
  EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(up, math::Rotate(math::Euler(0, 90, 0) * math::Euler(0, 0, 20), math::kUp)), 0.0f, 1e-5f);
  // No spline there: nothing to measure.
  EXPECT_EQ(c.CalculateLength(5), 0.0f);
  EXPECT_EQ(c.GetSpline(-1), nullptr);
}

TEST_F(SplineContainerTest, RemovingAndAddingKeepsTheOrder) {
  SplineContainer& c = MakeContainer();
  Spline* loop = c.GetSpline(1);
  c.RemoveSplineAt(0);
  EXPECT_EQ(c.splineCount(), 1);
  EXPECT_EQ(c.spline(), loop);
  c.RemoveSplineAt(3);
  EXPECT_EQ(c.splineCount(), 1);
  c.AddSpline(std::make_shared<Spline>());
  EXPECT_EQ(c.GetSpline(0), loop);
  // Through the registry, as the binder would call it.
  c.type()->FindMethod("RemoveSplineAt")->Invoke(&c, {engine::Value(0)});
  EXPECT_EQ(c.splineCount(), 1);
  EXPECT_NE(c.spline(), loop);
}

TEST_F(SplineContainerTest, CopiesOwnTheirSplines) {
  SplineContainer& c = MakeContainer();
  engine::SceneObject& copy = world().Instantiate(c.sceneObject());
  auto* cc = copy.GetComponent<SplineContainer>();
  ASSERT_EQ(cc->splineCount(), 2);
  EXPECT_NE(cc->spline(), c.spline());
  EXPECT_EQ(cc->spline()->knots(), c.spline()->knots());
  EXPECT_TRUE(cc->GetSpline(1)->closed());
  cc->spline()->Add(BezierKnot({0, 0, 30}));
  EXPECT_EQ(c.spline()->Count(), 2);
  EXPECT_NEAR(cc->spline()->GetLength(), 30.0f, 0.1f);
}

TEST_F(SplineContainerTest, DataFilesCarrySplinesKnotsAndTheClosedFlag) {
  SplineContainer& c = MakeContainer();
  engine::SceneObject& o = Make("Loaded");
  auto* loaded = o.AddComponent<SplineContainer>();
  skate::testing::RoundTripFields(c, *loaded);
  ASSERT_EQ(loaded->splineCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(loaded->GetSpline(i)->knots(), c.GetSpline(i)->knots());
    EXPECT_EQ(loaded->GetSpline(i)->closed(), c.GetSpline(i)->closed());
    // Loaded knots build their own length tables.
    EXPECT_NEAR(loaded->GetSpline(i)->GetLength(), c.GetSpline(i)->GetLength(), 1e-5f);
  }
  // The registered form: a list of splines, each a list of knots and a flag; knots as four vectors.
  const engine::TypeInfo* knot = engine::TypeRegistry::Get().Find("BezierKnot");
  ASSERT_NE(knot, nullptr);
  for (const char* f : {"position", "tangentIn", "tangentOut", "rotation"}) EXPECT_NE(knot->FindField(f), nullptr) << f;
  const engine::TypeInfo* spline = engine::TypeRegistry::Get().Find("Spline");
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->FindField("knots")->type->element(), knot);
  EXPECT_EQ(spline->FindField("closed")->type, engine::types::Bool());
  EXPECT_EQ(SplineContainer::StaticType()->FindField("splines")->type->element(), spline);
}

}  // namespace
