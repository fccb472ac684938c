// The spline computer and the road mesh generator built along its samples.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/delegate.h"
#include "engine/reflect/type_info.h"
#include "engine/spline/spline_computer.h"
#include "engine/spline/spline_mesh_generator.h"
#include "tests/support/field_round_trip.h"
#include "tests/support/world_test.h"

namespace {

using engine::SplineComputer;
using engine::SplineMeshGenerator;
using engine::SplinePoint;
using engine::SplineSpace;
using engine::Vec3;
namespace math = engine::math;
using skate::testing::WorldTest;

// Three points along +z, 10 m apart, with handles a third of the way to the neighbours (a straight
// line), sizes 1, 2, 1, and the middle normal tipped 45 degrees towards -x when asked.
std::vector<SplinePoint> StraightPoints(const Vec3& origin = Vec3(0), bool tipMiddle = true) {
  std::vector<SplinePoint> points;
  for (int i = 0; i < 3; ++i) {
    Vec3 p = origin + Vec3(0, 0, 10.0f * static_cast<float>(i));
    // The handles are passed as absolute points, not as offsets from p. At a third of the 10 m gap
    // a cubic Bezier moves at constant speed, so a quarter of the way along the whole spline is
    // exactly z = 5, which the tests below count on.
    SplinePoint sp(p, p - Vec3(0, 0, 10.0f / 3), p + Vec3(0, 0, 10.0f / 3));
    sp.size = i == 1 ? 2.0f : 1.0f;
    points.push_back(sp);
  }
  if (tipMiddle) points[1].normal = math::Normalized(Vec3(-1, 1, 0));
  return points;
}

class SplineComputerTest : public WorldTest {
 protected:
  SplineComputer& MakeComputer(const std::string& name = "Road") {
    engine::SceneObject& o = Make(name);
    return *o.AddComponent<SplineComputer>();
  }
};

TEST_F(SplineComputerTest, EvaluatesPositionDirectionNormalAndSizeByPercent) {
  SplineComputer& c = MakeComputer();
  c.SetPoints(StraightPoints());
  struct Probe {
    float percent;
    Vec3 position;
    float size;
  };
  // Percent runs over both segments together: 0.25 is halfway through the first one, so the size
  // is halfway between 1 and 2. The probe at 3 lies past the end and has to give the last point.
  const Probe probes[] = {{0, {0, 0, 0}, 1}, {0.25f, {0, 0, 5}, 1.5f}, {0.5f, {0, 0, 10}, 2}, {1, {0, 0, 20}, 1}, {3, {0, 0, 20}, 1}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.percent);
    engine::SplineSample s = c.Evaluate(p.percent);
    EXPECT_NEAR(glm::distance(s.position, p.position), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(s.direction, Vec3(0, 0, 1)), 0.0f, 1e-5f);
    // Blending two normals could leave the result tilted or short, so it is checked to be square
    // to the direction and unit long at each probe, including between points.
    EXPECT_NEAR(glm::dot(s.normal, s.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.normal), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.size, p.size);
  }
  EXPECT_NEAR(glm::distance(c.Evaluate(0.5f).normal, math::Normalized(Vec3(-1, 1, 0))), 0.0f, 1e-5f);
  // Halfway from the level first normal to the middle one, which is tipped 45 degrees, the tilt is
  // 22.5 degrees.
  EXPECT_NEAR(math::Angle(c.Evaluate(0.25f).normal, math::kUp), 22.5f, 0.01f);

  c.setInterpolation(engine::SplineInterpolation::Linear);
  // Halfway through the second segment, between z = 10 and z = 20.
  EXPECT_NEAR(glm::distance(c.EvaluatePosition(0.75f), Vec3(0, 0, 15)), 0.0f, 1e-5f);
}

TEST_F(SplineComputerTest, RebuildSamplesEverySegmentAndRaisesTheNotification) {
  SplineComputer& c = MakeComputer();
  int raised = 0;
  c.onRebuild.Subscribe([&] { ++raised; });
  // Both setters run before the first frame, and together they must cost a single rebuild.
  c.setSampleRate(4);
  c.SetPoints(StraightPoints());
  EXPECT_EQ(raised, 0);  // picked up at the next frame
  Frames(1);
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(c.samples().size(), 9u);  // 4 per segment and the last point
  // Two segments of 4 steps make 8 steps in all, so sample 2 sits at 2 / 8 = 0.25, or 5 m along
  // the 20 m line.
  EXPECT_NEAR(c.samples()[2].position.z, 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c.samples()[2].percent, 0.25f);
  EXPECT_FLOAT_EQ(c.samples().back().percent, 1.0f);
  Frames(2);
  EXPECT_EQ(raised, 1);  // nothing changed
  // An explicit rebuild skips the change check and the wait for a frame: it raises the
  // notification before it returns, even with nothing changed.
  c.Rebuild();
  EXPECT_EQ(raised, 2);
}

TEST_F(SplineComputerTest, LocalSpaceFollowsItsTransform) {
  SplineComputer& c = MakeComputer();
  c.transform().setPosition({50, 0, 0});
  c.setSpace(SplineSpace::Local);
  c.SetPoints(StraightPoints(Vec3(50, 0, 0)));  // handed over in world space
  // The computer stands at x = 50, so the world point (50, 0, 20) is held as (0, 0, 20) in its own
  // frame.
  EXPECT_NEAR(glm::distance(c.GetPoint(2, SplineSpace::Local).position, Vec3(0, 0, 20)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(c.EvaluatePosition(1), Vec3(50, 0, 20)), 0.0f, 1e-4f);

  c.transform().setPosition({50, 0, 100});
  c.transform().setRotation(math::Euler(0, 90, 0));
  Frames(1);
  // The local end (0, 0, 20) turned 90 degrees about y becomes (20, 0, 0); adding the new position
  // (50, 0, 100) gives (70, 0, 100).
  EXPECT_NEAR(glm::distance(c.samples().back().position, Vec3(70, 0, 100)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(c.samples().back().direction, Vec3(1, 0, 0)), 0.0f, 1e-4f);

  // Back to world space: the shape stays where it is.
  c.setSpace(SplineSpace::World);
  // Moving the object after the switch tells the two spaces apart: points still held locally would
  // follow it and end up somewhere else.
  c.transform().setPosition({0, 0, 0});
  Frames(1);
  EXPECT_NEAR(glm::distance(c.samples().back().position, Vec3(70, 0, 100)), 0.0f, 1e-3f);
}

TEST_F(SplineComputerTest, DataFilesCarryThePointsAndSettings) {
  SplineComputer& c = MakeComputer();
  c.setSpace(SplineSpace::Local);
  c.setSampleRate(7);
  std::vector<SplinePoint> points = StraightPoints();
  points[2].color = engine::Color::Red();
  points[2].pointType = engine::SplinePointType::Broken;
  c.SetPoints(points);
  SplineComputer& loaded = MakeComputer("Loaded");
  skate::testing::RoundTripFields(c, loaded);
  EXPECT_EQ(loaded.space(), SplineSpace::Local);
  EXPECT_EQ(loaded.sampleRate(), 7);
  // Asserted, not expected, because the reads below index up to point 2.
  ASSERT_EQ(loaded.pointCount(), 3);
  EXPECT_EQ(loaded.GetPoint(2).color, engine::Color::Red());
  EXPECT_EQ(loaded.GetPoint(2).pointType, engine::SplinePointType::Broken);
  EXPECT_EQ(loaded.GetPoint(1).tangent2, points[1].tangent2);
  EXPECT_FLOAT_EQ(loaded.GetPoint(1).size, 2.0f);
}

// --- the mesh generator ---

class SplineMeshGeneratorTest : public SplineComputerTest {
 protected:
  // Builds the road without running a frame: the explicit Rebuild makes the samples that Build
  // reads, and the width is set before Build because the vertices are computed from it there.
  SplineMeshGenerator& MakeRoad(float width, bool tipMiddle = false) {
    SplineComputer& c = MakeComputer();
    c.setSampleRate(5);
    c.SetPoints(StraightPoints(Vec3(0), tipMiddle));
    c.Rebuild();
    auto* g = c.sceneObject().AddComponent<SplineMeshGenerator>();
    g->width = width;
    g->Build();
    return *g;
  }
};

TEST_F(SplineMeshGeneratorTest, ExtrudesAFlatRoadAcrossEverySample) {
  SplineMeshGenerator& g = MakeRoad(4);
  auto* filter = g.GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);  // added with the generator
  engine::Mesh* mesh = filter->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh, g.mesh());
  const size_t samples = g.computer->samples().size();
  // 5 samples for each of the two segments, plus the last point.
  ASSERT_EQ(samples, 11u);
  // Each sample gives a left and a right vertex, and each gap between samples two triangles: 22
  // vertices and 60 indices for 11 samples.
  EXPECT_EQ(mesh->vertexCount(), 2 * samples);
  EXPECT_EQ(mesh->indexCount(), 6 * (samples - 1));
  EXPECT_EQ(mesh->uv().size(), 2 * samples);
  // 4 m wide at size 1 and 8 m at the middle point's size 2, flat on the ground.
  engine::Bounds b = mesh->bounds();
  EXPECT_NEAR(glm::distance(b.min(), Vec3(-4, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(b.max(), Vec3(4, 0, 20)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(mesh->vertices()[0], Vec3(-2, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(mesh->vertices()[1], Vec3(2, 0, 0)), 0.0f, 1e-4f);
  for (const Vec3& n : mesh->normals()) EXPECT_NEAR(glm::distance(n, math::kUp), 0.0f, 1e-5f);
  // The triangles face the way the normals say.
  engine::Mesh& check = engine::Mesh::Create(world());
  // Normals recomputed from the index order alone show which way the triangles are wound. A
  // reversed triangle would push the dot product below towards -1, even though the stored normals
  // look right.
  check.setVertices(mesh->vertices());
  check.SetTriangles(mesh->GetTriangles(0));
  check.RecalculateNormals();
  for (size_t i = 0; i < mesh->vertexCount(); ++i) EXPECT_GT(glm::dot(check.normals()[i], mesh->normals()[i]), 0.9f) << i;
}

TEST_F(SplineMeshGeneratorTest, TheSectionTipsWithTheNormalAndFollowsTheObjectsFrame) {
  SplineMeshGenerator& g = MakeRoad(4, true);
  // The middle sample (index 5): 8 m across, square to a normal tipped 45 degrees towards -x.
  const float h = 4.0f / std::sqrt(2.0f);
  // Sample i owns vertices 2i (left) and 2i + 1 (right), hence 10 and 11 here. Half of the 8 m
  // width is 4 m, and at 45 degrees that splits into about 2.83 m sideways and 2.83 m up or down.
  EXPECT_NEAR(glm::distance(g.mesh()->vertices()[10], Vec3(-h, -h, 10)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(g.mesh()->vertices()[11], Vec3(h, h, 10)), 0.0f, 1e-4f);

  // Vertices are in the generator's own frame: moving its object (with a world-space computer)
  // moves them the other way.
  g.transform().setPosition({0, 0, 5});
  g.Build();
  // The world point (-2, 0, 0) seen from an object at z = 5 is (-2, 0, -5).
  EXPECT_NEAR(glm::distance(g.mesh()->vertices()[0], Vec3(-2, 0, -5)), 0.0f, 1e-4f);
}

TEST_F(SplineMeshGeneratorTest, EveryBuildMakesANewMeshAndFreesTheOldOne) {
  SplineMeshGenerator& g = MakeRoad(2);
  // A Ref turns false once its object is destroyed, which lets the test watch the old mesh go
  // without touching freed memory.
  engine::Ref<engine::Mesh> first = g.mesh();
  std::vector<engine::Mesh*> built;
  g.onMeshBuilt.Subscribe([&](engine::Mesh* m) { built.push_back(m); });

  // A change of the points: the computer rebuilds at the next frame and the generator follows.
  std::vector<SplinePoint> longer = StraightPoints();
  longer.push_back(SplinePoint(Vec3(0, 0, 30)));
  g.computer->SetPoints(longer);
  Frames(1);
  // Setting the points and running one frame must lead to exactly one build, not one for the
  // change and another for the rebuild.
  ASSERT_EQ(built.size(), 1u);
  EXPECT_NE(built[0], first.get());
  EXPECT_EQ(g.GetComponent<engine::MeshFilter>()->sharedMesh(), built[0]);
  EXPECT_FALSE(first);  // destroyed
  // Four points make three segments: 3 * 5 + 1 = 16 samples with two vertices each.
  EXPECT_EQ(built[0]->vertexCount(), 2 * 16u);

  // Fewer than two samples: no road.
  engine::Ref<engine::Mesh> second = built[0];
  g.computer->SetPoints({SplinePoint(Vec3(0))});
  // The generator reacts to the rebuild notification itself, so no frame is needed before the
  // checks. It has to take the old mesh off the filter as well as free it, or the filter would
  // keep pointing at a destroyed object.
  g.computer->Rebuild();
  EXPECT_EQ(g.GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_FALSE(second);
  // Dropping the road is not a build, so subscribers hear nothing about it.
  EXPECT_EQ(built.size(), 1u);

  // Destroying the generator takes its mesh along.
  g.computer->SetPoints(StraightPoints());
  g.computer->Rebuild();
  engine::Ref<engine::Mesh> last = g.mesh();
  ASSERT_TRUE(last);
  // Destroys the component and not its scene object, so the mesh has to be released by the
  // generator's own teardown.
  world().Destroy(&g);
  EXPECT_FALSE(last);
}

TEST_F(SplineMeshGeneratorTest, TheBuiltNotificationIsReachableByName) {
  SplineMeshGenerator& g = MakeRoad(3);
  const engine::EventInfo* e = g.type()->FindEvent("onMeshBuilt");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->params.size(), 1u);
  EXPECT_EQ(e->params[0], engine::Mesh::StaticType());
  engine::Object* received = nullptr;
  // The handler carries a unique key, and the same handler goes to add and to remove, so the
  // subscription can be found again and taken off.
  engine::DynamicHandler handler(engine::DynamicHandler::Base::WithKey(
      [&](std::span<const engine::Value> args) { received = args[0].asObject(); }, engine::DelegateKey::Unique()));
  e->add(&g, handler);
  g.Build();
  // Compares identity: the argument passed through the type-erased event must be the very mesh the
  // generator now holds.
  EXPECT_EQ(received, g.mesh());
  EXPECT_NE(received, nullptr);
  e->remove(&g, handler);
  EXPECT_FALSE(e->hasSubscribers(&g));
}

}  // namespace
