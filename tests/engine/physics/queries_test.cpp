// Ray casts, sphere casts and overlaps: masks, triggers, colliders the query starts in, and what a
// hit reports.

#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/layers.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
using skate::testing::PhysicsTest;

constexpr int kRoad = 8;
constexpr int kObstacle = 9;

// Three slabs stacked under the origin: an obstacle at y 4, a trigger at y 2, the road at y 0.
class QueryTest : public PhysicsTest {
 protected:
  // The base has to run first, since StaticBox() needs its world.
  void SetUp() override {
    PhysicsTest::SetUp();
    engine::Layers::SetName(kRoad, "Road");
    engine::Layers::SetName(kObstacle, "Obstacle");
    // The slabs fill y -1 to 0, 1.5 to 2.5 and 3.5 to 4.5. The obstacle is only 1 m wide, so a ray
    // going down at x = 3 misses it and meets the zone first.
    road = &StaticBox("Road", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), kRoad);
    zone = &StaticBox("Zone", Vec3(0, 2, 0), Vec3(10, 1, 10), kObstacle);
    zone->setIsTrigger(true);
    obstacle = &StaticBox("Obstacle", Vec3(0, 4, 0), Vec3(1, 1, 1), kObstacle);
  }
  void TearDown() override {
    // Layer names are set through static calls and do not belong to the test's world, so they
    // would otherwise carry over into the next test.
    engine::Layers::ResetToDefaults();
    PhysicsTest::TearDown();
  }
  engine::BoxCollider* road = nullptr;
  engine::BoxCollider* zone = nullptr;
  engine::BoxCollider* obstacle = nullptr;
};

// One ray cast straight down. `distance` is compared only when a hit is expected.
struct RayCase {
  const char* what;
  Vec3 origin;
  LayerMask mask;
  QueryTriggerInteraction triggers;
  const char* expected;  // name of the hit object, or "" for no hit
  float distance;
};

class RayTableTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTableTest, FindsTheNearestAcceptedCollider) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool found = Physics::Raycast(c.origin, Vec3(0, -1, 0), hit, 100, c.mask, c.triggers);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(found) << c.what;
    return;
  }
  ASSERT_TRUE(found) << c.what;
  EXPECT_EQ(hit.collider->sceneObject().name(), c.expected) << c.what;
  EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.what;
  // Holds because the direction is (0, -1, 0): the height lost equals the distance travelled. For
  // the same reason the face that is hit is a top face, with its normal pointing up.
  EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 2e-3f) << c.what;
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << c.what;
  EXPECT_EQ(hit.rigidbody, nullptr) << c.what;
  EXPECT_EQ(hit.object(), &hit.collider->sceneObject()) << c.what;
}

const LayerMask kAll = LayerMask::Everything();
// Distances run from the origin to a top face: from y = 10 the obstacle at 4.5 is 5.5 away, the
// zone at 2.5 is 7.5 and the road at 0 is 10. A collider the ray starts in is not reported, so
// from y = 4 the first hit is the zone, 1.5 below.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTableTest,
    ::testing::Values(RayCase{"nearest first", Vec3(0, 10, 0), kAll, QueryTriggerInteraction::Ignore, "Obstacle", 5.5f},
                      RayCase{"mask leaves the obstacle layer out", Vec3(0, 10, 0), LayerMask::Of(kRoad),
                              QueryTriggerInteraction::Collide, "Road", 10},
                      RayCase{"triggers in", Vec3(3, 10, 0), kAll, QueryTriggerInteraction::Collide, "Zone", 7.5f},
                      RayCase{"triggers in by the world setting", Vec3(3, 10, 0), kAll,
                              QueryTriggerInteraction::UseGlobal, "Zone", 7.5f},
                      RayCase{"triggers out", Vec3(3, 10, 0), kAll, QueryTriggerInteraction::Ignore, "Road", 10},
                      RayCase{"starting inside the obstacle", Vec3(0, 4, 0), kAll, QueryTriggerInteraction::Collide,
                              "Zone", 1.5f},
                      RayCase{"starting inside the road", Vec3(0, -0.2f, 0), kAll, QueryTriggerInteraction::Collide,
                              "", 0},
                      RayCase{"empty mask", Vec3(0, 10, 0), LayerMask::Nothing(), QueryTriggerInteraction::Collide,
                              "", 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "nearest first"
      // becomes "nearest_first"; the results must stay unique. The cast is needed because
      // std::isalnum is undefined for negative char values.
      std::string n;
      for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(QueryTest, TooShortRayAndMaskByName) {
  // The obstacle's top is 5.5 m below the origin: 5.4 stops just short of it and 5.6 reaches it.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 5.4f));
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 5.6f));
  RaycastHit hit;
  // The zone shares the obstacle's layer, so this mask leaves out both and the ray goes on to the
  // road.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 100, engine::Layers::Mask({"Road"})));
  EXPECT_EQ(hit.collider, road);
}

TEST_F(QueryTest, WorldSettingDecidesForUseGlobal) {
  physics().setQueriesHitTriggers(false);
  RaycastHit hit;
  // Leaves the trigger argument at its default, so the world's setting decides. The ray passes
  // through the zone, which the table above shows being hit from the same origin when triggers
  // count.
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, road);
}

TEST_F(QueryTest, RaycastAllReturnsEveryColliderNearestFirst) {
  std::vector<RaycastHit> hits = Physics::RaycastAll(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, LayerMask::Everything(),
                                                     QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, obstacle);
  EXPECT_EQ(hits[1].collider, zone);
  EXPECT_EQ(hits[2].collider, road);
  EXPECT_NEAR(hits[1].distance, 7.5f, 2e-3f);

  hits = Physics::RaycastAll(Vec3(0, 4, 0), Vec3(0, -1, 0), 100, LayerMask::Everything(), QueryTriggerInteraction::Ignore);
  ASSERT_EQ(hits.size(), 1u);  // inside the obstacle, triggers left out
  EXPECT_EQ(hits[0].collider, road);
}

TEST_F(QueryTest, QueriesSeeMovedCollidersAndBodies) {
  obstacle->transform().setPosition(Vec3(3, 4, 0));  // no step in between
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit, 100, LayerMask::Everything(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, obstacle);

  // Ten steps drop it only about 0.2 m, so it is still in the air above the zone when the ray
  // comes down on it.
  engine::Rigidbody& ball = Ball("Ball", Vec3(-3, 8, 0));
  Steps(10);
  ASSERT_TRUE(Physics::Raycast(Vec3(-3, 20, 0), Vec3(0, -1, 0), hit, 100, LayerMask::Everything(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.rigidbody, &ball);
  EXPECT_EQ(hit.object(), &ball.sceneObject());
  // The ray goes through the ball's centre line, so it meets the sphere exactly one radius above
  // the centre.
  EXPECT_NEAR(hit.point.y, ball.transform().position().y + 0.5f, 2e-3f);
}

TEST_F(QueryTest, SphereCastHitsWhatItSweepsInto) {
  RaycastHit hit;
  // Sideways at the obstacle's height: its face at x = -0.5 meets the sphere's front at distance 1.25.
  ASSERT_TRUE(Physics::SphereCast(Vec3(-2, 4, 0), 0.25f, Vec3(1, 0, 0), hit, 10));
  EXPECT_EQ(hit.collider, obstacle);
  // The distance is how far the sphere's centre travels, from x = -2 to -0.75, while hit.point
  // lies on the obstacle's face.
  EXPECT_NEAR(hit.distance, 1.25f, 0.01f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
  EXPECT_NEAR(hit.point.x, -0.5f, 0.01f);

  // Passing beside it within a radius still touches; a mask without its layer does not.
  EXPECT_TRUE(Physics::SphereCast(Vec3(-2, 4, 0.7f), 0.25f, Vec3(1, 0, 0), hit, 10));
  // The obstacle's side is at z = 0.5, so a sphere of radius 0.25 touches it up to z = 0.75: 0.7
  // still hits and 0.8 passes by.
  EXPECT_FALSE(Physics::SphereCast(Vec3(-2, 4, 0.8f), 0.25f, Vec3(1, 0, 0), hit, 10));
  EXPECT_FALSE(Physics::SphereCast(Vec3(-2, 4, 0), 0.25f, Vec3(1, 0, 0), hit, 10, LayerMask::Of(kRoad)));
  // The path ends after 1 m, before the 1.25 m needed to make contact.
  EXPECT_FALSE(Physics::SphereCast(Vec3(-2, 4, 0), 0.25f, Vec3(1, 0, 0), hit, 1.0f));
}

TEST_F(QueryTest, SphereCastSkipsWhatItStartsIn) {
  RaycastHit hit;
  // Starting overlapping the obstacle, going down: the trigger, then the road.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 4.6f, 0), 0.25f, Vec3(0, -1, 0), hit, 10, LayerMask::Everything(),
                                  QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, zone);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 4.6f, 0), 0.25f, Vec3(0, -1, 0), hit, 10, LayerMask::Everything(),
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, road);
  // The centre stops one radius above the road, at y = 0.25, and 4.6 - 0.25 = 4.35. The obstacle
  // is skipped because the sphere's underside starts at 4.35, already below the obstacle's top at
  // 4.5.
  EXPECT_NEAR(hit.distance, 4.35f, 0.01f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingColliders) {
  // Turns the result into names so that a failure prints readable text. The order is kept, so the
  // expected lists also fix the order of the colliders.
  auto names = [](const std::vector<engine::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->sceneObject().name());
    return out;
  };
  using V = std::vector<std::string>;
  // 0.3 m above the zone's top, 0.7 m below the obstacle's bottom.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 2.8f, 0), 0.75f)), (V{"Zone", "Obstacle"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 2.8f, 0), 0.75f, LayerMask::Everything(),
                                         QueryTriggerInteraction::Ignore)),
            (V{"Obstacle"}));
  // A radius of 0.4 covers the 0.3 m down to the zone but not the 0.7 m up to the obstacle.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 2.8f, 0), 0.4f)), (V{"Zone"}));
  // At x = 8 the sphere is far outside the slabs, which end at x = 5.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(8, 3, 0), 0.4f)), V{});
}

}  // namespace
