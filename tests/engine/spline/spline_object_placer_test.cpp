// The object placer: spacing by count, distance along the spline and straight-line distance, seeded
// layouts, weighted items, and the clear / randomise / re-enable cycle.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/spline/spline_object_placer.h"
#include "tests/support/world_test.h"

namespace {

using engine::BezierKnot;
using engine::PlacementMethod;
using engine::SplineObjectPlacer;
using engine::Vec3;
namespace math = engine::math;
using skate::testing::WorldTest;

class SplineObjectPlacerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The names matter: copies are called after their template, as in "Cone(Clone)", and the tests
    // tell the items apart by that.
    cone_ = &world().CreateTemplate("Cone");
    barrel_ = &world().CreateTemplate("Barrel");
  }

  // A placer over a straight 10 m spline along +z, switched off until the test has set it up.
  SplineObjectPlacer& MakePlacer(std::vector<BezierKnot> knots = {BezierKnot({0, 0, 0}, {}, {0, 0, 3}),
                                                                  BezierKnot({0, 0, 10}, {0, 0, -3}, {})}) {
    engine::SceneObject& o = Make("Props");
    auto* container = o.AddComponent<engine::SplineContainer>();
    container->AddSpline().SetKnots(std::move(knots));
    auto* placer = o.AddComponent<SplineObjectPlacer>();
    placer->setEnabled(false);
    // Every placer starts with this one item, so a test either adds to the list or replaces it
    // whole.
    placer->items.push_back(Item(cone_, 1));
    return *placer;
  }

  static engine::PlacerItem Item(engine::Template* t, float weight) {
    engine::PlacerItem item;
    item.prefab = t;
    item.weight = weight;
    return item;
  }

  static std::vector<Vec3> Positions(const SplineObjectPlacer& p) {
    std::vector<Vec3> out;
    for (const auto& o : p.instances()) out.push_back(o->transform().position());
    return out;
  }

  static void ExpectAlongZ(const std::vector<Vec3>& got, const std::vector<float>& z) {
    // A failed assertion leaves just this helper, which is enough to keep the loop from reading
    // past the end of got.
    ASSERT_EQ(got.size(), z.size());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(glm::distance(got[i], Vec3(0, 0, z[i])), 0.0f, 1e-3f) << i;
  }

  engine::Template* cone_ = nullptr;
  engine::Template* barrel_ = nullptr;
};

TEST_F(SplineObjectPlacerTest, SpacesCopiesByCountOrByDistanceAlongTheSpline) {
  struct Case {
    PlacementMethod method;
    int count;
    float spacing;
    std::vector<float> z;
  };
  // A count of 5 puts both ends in: 10 m / 4 gaps = 2.5 m. A spacing of 3 stops at 9, since the
  // next copy would lie at 12, while 2.5 divides the length evenly and so includes the end. A zero
  // count or spacing places nothing.
  const Case cases[] = {
      {PlacementMethod::InstanceCount, 5, 0, {0, 2.5f, 5, 7.5f, 10}},
      {PlacementMethod::InstanceCount, 1, 0, {0}},
      {PlacementMethod::InstanceCount, 0, 0, {}},
      {PlacementMethod::SpacingDistance, 0, 3, {0, 3, 6, 9}},
      {PlacementMethod::SpacingDistance, 0, 2.5f, {0, 2.5f, 5, 7.5f, 10}},
      {PlacementMethod::SpacingDistance, 0, 0, {}},
      {PlacementMethod::LinearDistance, 0, 4, {0, 4, 8}},
  };
  for (const Case& c : cases) {
    // A new placer for each case, so no copies or settings carry over from the one before. The
    // copies are made when it is enabled, after all fields are set.
    SplineObjectPlacer& p = MakePlacer();
    p.method = c.method;
    p.instanceCount = c.count;
    p.spacing = c.spacing;
    p.setEnabled(true);
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " count " << c.count << " spacing "
                                    << c.spacing);
    ExpectAlongZ(Positions(p), c.z);
    for (const auto& o : p.instances()) EXPECT_EQ(o->parent(), &p.sceneObject());
  }
}

TEST_F(SplineObjectPlacerTest, DistancesAreWorldMetres) {
  SplineObjectPlacer& p = MakePlacer();
  p.transform().setLocalScale(Vec3(2));  // the 10 m spline is 20 m long in the world
  p.method = PlacementMethod::SpacingDistance;
  p.spacing = 5;
  p.setEnabled(true);
  // 20 m at 5 m steps gives five copies, both ends included. Measured in the spline's own 10 m
  // frame there would be three.
  ExpectAlongZ(Positions(p), {0, 5, 10, 15, 20});
}

TEST_F(SplineObjectPlacerTest, LinearSpacingMeasuresStraightLinesOnABend) {
  // A half circle of radius 10: straight-line steps of 6 m are shorter than the arcs between them.
  const float k = 0.5522847498f * 10;
  // The arc runs from x = 0 over the top at (10, 0, 10) to x = 20, around the centre (10, 0, 0).
  SplineObjectPlacer& p = MakePlacer({BezierKnot({0, 0, 0}, {}, {0, 0, k}), BezierKnot({10, 0, 10}, {-k, 0, 0}, {k, 0, 0}),
                                      BezierKnot({20, 0, 0}, {0, 0, k}, {})});
  p.method = PlacementMethod::LinearDistance;
  p.spacing = 6;
  p.setEnabled(true);
  std::vector<Vec3> got = Positions(p);
  ASSERT_EQ(got.size(), 6u);  // a 31.4 m arc holds five 6 m chords (each covering about 6.2 m of arc)
  for (size_t i = 1; i < got.size(); ++i) EXPECT_NEAR(glm::distance(got[i], got[i - 1]), 6.0f, 1e-3f) << i;

  p.method = PlacementMethod::SpacingDistance;
  // Changing a field on an enabled placer does not move the copies by itself here; the test asks
  // for the new layout.
  p.UpdateInstances();
  got = Positions(p);
  // 6 m of arc at radius 10 spans 0.6 rad, whose chord is 20 * sin(0.3), about 5.91 m. That is
  // below the 5.95 m limit, so the two methods cannot be confused.
  for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(glm::distance(got[i], got[i - 1]), 6.0f - 0.05f) << i;
}

TEST_F(SplineObjectPlacerTest, CopiesFollowTheSplineFrameAndTheOffsets) {
  SplineObjectPlacer& p = MakePlacer({BezierKnot({0, 0, 0}, {}, {3, 0, 0}), BezierKnot({10, 0, 0}, {-3, 0, 0}, {})});
  p.instanceCount = 2;
  // Equal minimum and maximum leave the random draw no room, so the results can be checked
  // exactly, whatever the seed.
  p.positionOffsetMin = p.positionOffsetMax = Vec3(0, 1, 2);  // up 1, forward 2 in the copy's frame
  p.rotationOffsetMin = p.rotationOffsetMax = Vec3(0, 90, 0);
  p.scaleMin = p.scaleMax = Vec3(2, 3, 4);
  p.setEnabled(true);
  ASSERT_EQ(p.instances().size(), 2u);
  const engine::Transform& first = p.instances()[0]->transform();
  // Looking along +x, turned a further quarter right: facing -z; the offset turns with it.
  EXPECT_NEAR(glm::distance(first.forward(), Vec3(0, 0, -1)), 0.0f, 1e-4f);
  // The rotation offset applies before the position offset: 2 m forward goes along the turned
  // copy's -z, not along the spline's +x.
  EXPECT_NEAR(glm::distance(first.position(), Vec3(0, 1, -2)), 0.0f, 1e-4f);
  EXPECT_EQ(first.localScale(), Vec3(2, 3, 4));

  p.alignToSpline = false;
  p.rotationOffsetMax = p.rotationOffsetMin = Vec3(0);
  p.UpdateInstances();
  // With alignment off the copy keeps facing +z although the spline runs along +x. The rotation
  // offset was zeroed first because it would otherwise still turn the copy.
  EXPECT_NEAR(glm::distance(p.instances()[1]->transform().forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST_F(SplineObjectPlacerTest, TheSeedDecidesTheLayout) {
  // Builds a fresh placer per call and turns each copy into text: the name shows which item was
  // picked, the rest its position, rotation and scale. Equal lists therefore mean that every
  // random choice came out the same.
  auto layout = [&](int seed) {
    SplineObjectPlacer& p = MakePlacer();
    // Weight 3 against the cone's 1 means about 9 barrels in 12. The test asks just for a mix,
    // since the exact number depends on the seed.
    p.items.push_back(Item(barrel_, 3));
    p.instanceCount = 12;
    p.seed = seed;
    p.positionOffsetMin = Vec3(-1, 0, -1);
    p.positionOffsetMax = Vec3(1, 0, 1);
    p.rotationOffsetMax = Vec3(0, 360, 0);
    p.scaleMin = Vec3(0.5f);
    p.scaleMax = Vec3(1.5f);
    p.setEnabled(true);
    std::vector<std::string> out;
    for (const auto& o : p.instances()) {
      const engine::Transform& t = o->transform();
      out.push_back(o->name() + math::ToString(t.position()) + math::ToString(t.rotation()) + math::ToString(t.localScale()));
    }
    return out;
  };
  std::vector<std::string> a = layout(42);
  EXPECT_EQ(a.size(), 12u);
  EXPECT_EQ(layout(42), a);
  EXPECT_NE(layout(43), a);
  // Both items turn up, by their weights.
  int barrels = 0;
  for (const std::string& s : a) barrels += s.rfind("Barrel", 0) == 0;
  EXPECT_GT(barrels, 0);
  EXPECT_LT(barrels, 12);
}

TEST_F(SplineObjectPlacerTest, WeightsPickTheItems) {
  SplineObjectPlacer& p = MakePlacer();
  // An item without a template must not take part in the draw, however heavy, and one of weight 0
  // is never picked, which leaves the barrel for all 20.
  p.items = {Item(nullptr, 50), Item(cone_, 0), Item(barrel_, 1)};
  p.instanceCount = 20;
  p.setEnabled(true);
  for (const auto& o : p.instances()) EXPECT_EQ(o->name(), "Barrel(Clone)");
  // No positive weight: the first item with a template, every time.
  p.items = {Item(nullptr, 5), Item(cone_, 0), Item(barrel_, 0)};
  p.UpdateInstances();
  for (const auto& o : p.instances()) EXPECT_EQ(o->name(), "Cone(Clone)");
  // No template at all: nothing is placed.
  p.items = {Item(nullptr, 1)};
  p.UpdateInstances();
  EXPECT_TRUE(p.instances().empty());
}

TEST_F(SplineObjectPlacerTest, ClearRandomiseAndReenableRebuild) {
  SplineObjectPlacer& p = MakePlacer();
  p.instanceCount = 4;
  // Without some room in the offsets the copies would stand at the same four places for any seed,
  // and the comparison of positions at the end would fail.
  p.positionOffsetMax = Vec3(1);
  p.setEnabled(true);
  // Copies the list of references, because Clear empties the placer's own and the test still needs
  // to see what became of the objects.
  std::vector<engine::Ref<engine::SceneObject>> first = p.instances();
  std::vector<Vec3> before = Positions(p);

  p.Clear();
  EXPECT_TRUE(p.instances().empty());
  for (const auto& o : first) EXPECT_FALSE(o);  // destroyed (at once outside a frame)

  int oldSeed = p.seed;
  p.Randomize();
  EXPECT_NE(p.seed, oldSeed);
  p.setEnabled(false);
  EXPECT_TRUE(p.instances().empty());
  p.setEnabled(true);
  ASSERT_EQ(p.instances().size(), 4u);
  // Re-enabling lays out from the seed that Randomize left behind, not from the one used at first.
  EXPECT_NE(Positions(p), before);
  // Counts the children and not just the list: copies left over from an earlier layout would still
  // hang under the object.
  EXPECT_EQ(p.sceneObject().childCount(), 4);
}

TEST_F(SplineObjectPlacerTest, ACopyReplacesTheCopiesItBroughtAlong) {
  SplineObjectPlacer& p = MakePlacer();
  p.instanceCount = 3;
  p.setEnabled(true);
  // The children are copied along with the object, so the new object arrives with three copies its
  // placer did not make. If they stayed beside its own three, the child count would be 6.
  engine::SceneObject& copy = world().Instantiate(p.sceneObject());
  auto* cp = copy.GetComponent<SplineObjectPlacer>();
  EXPECT_EQ(cp->instances().size(), 3u);
  EXPECT_EQ(copy.childCount(), 3);
  for (const auto& o : cp->instances()) EXPECT_EQ(o->parent(), &copy);
}

TEST_F(SplineObjectPlacerTest, AHugeLayoutIsCappedWithAWarning) {
  SplineObjectPlacer& p = MakePlacer();
  p.method = PlacementMethod::SpacingDistance;
  p.spacing = 0.0005f;  // 20001 copies asked for
  p.setEnabled(true);
  // The 10 m line at 0.0005 m gives 20000 gaps. The layout is cut off at the limit, not dropped,
  // and the warning names the object so it can be found.
  EXPECT_EQ(p.instances().size(), static_cast<size_t>(SplineObjectPlacer::kMaxInstances));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SplineObjectPlacer] Props asks for more than 10000 copies"));
}

}  // namespace
