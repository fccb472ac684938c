// The spline-following transform mover: placement at assignment, acceleration and deceleration along
// a trip of two roads, side offset and its return, the ground rays (level ground counts as contact),
// the nearest start point and the setters' bounds.

#include "game/track/zivo_move_acceleration_spline_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_traits.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip.h"
#include "tests/game/track/spline_mesh_test_support.h"
#include "tests/support/world_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using skate::SplineRoad;
using skate::SplineTrip;
using skate::ZIVOMoveAccelerationSplineTransform;
namespace math = engine::math;

constexpr float kDt = 1.0f / 60.0f;

// Two straight 50 m roads along +z (z 0 .. 50 and 50 .. 100) in one trip; the mover on "Board".
class SplineMoverTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    roadA = &Road("RoadA", {Vec3(0, 0, 0), Vec3(0, 0, 50)});
    roadB = &Road("RoadB", {Vec3(0, 0, 50), Vec3(0, 0, 100)});
    trip = Make("Trip").AddComponent<SplineTrip>();
    trip->roads = {roadA, roadB};
    board = &Make("Board");
    mover = board->AddComponent<ZIVOMoveAccelerationSplineTransform>();
    mover->turnSmoothness = 0;
  }

  SplineRoad& Road(const std::string& name, const std::vector<Vec3>& points) {
    engine::SceneObject& o = Make(name);
    skate::testing::AddPolyline(o.AddComponent<engine::SplineContainer>()->AddSpline(), points);
    return *o.AddComponent<SplineRoad>();
  }

  // A flat ground mesh through (0, top, anchorZ), turned by `tilt` degrees about x. (A mesh, whose
  // hits carry the face's exact normal: level ground is exactly level.)
  engine::SceneObject& Ground(float top, float tilt = 0, bool isStatic = true, int layer = 0, float anchorZ = 50) {
    engine::SceneObject& g = Make("Ground");
    g.transform().setRotation(math::Euler(tilt, 0, 0));
    g.transform().setPosition(Vec3(0, top, anchorZ));
    engine::Mesh& quad = engine::Mesh::Create(world(), "GroundQuad");
    quad.setVertices({Vec3(-20, 0, -200), Vec3(-20, 0, 200), Vec3(20, 0, 200), Vec3(20, 0, -200)});
    quad.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    g.AddComponent<engine::MeshCollider>()->setSharedMesh(&quad);
    g.setStatic(isStatic);
    g.setLayer(layer);
    return g;
  }

  // Frames with input every frame (or none).
  void Drive(int frames, const Vec2* input) {
    for (int i = 0; i < frames; ++i) {
      if (input) mover->Move(*input);
      world().Step(kDt);
    }
  }

  Vec3 Position() const { return board->transform().position(); }

  SplineRoad* roadA = nullptr;
  SplineRoad* roadB = nullptr;
  SplineTrip* trip = nullptr;
  engine::SceneObject* board = nullptr;
  ZIVOMoveAccelerationSplineTransform* mover = nullptr;
};

TEST_F(SplineMoverTest, AssignmentPlacesTheObjectAtTheTripsProgress) {
  trip->process = 0.25f;
  mover->SetInitialSideOffset(1);
  mover->SetInitialHeightOffset(0.5f);
  mover->SetSplineTrip(trip);
  EXPECT_EQ(mover->CurrentSplineTrip(), trip);
  EXPECT_EQ(mover->CurrentRoad(), roadA);
  EXPECT_FLOAT_EQ(mover->CurrentProcess(), 0.25f);
  EXPECT_NEAR(mover->CurrentT(), 0.5f, 1e-5f);
  // Side offset 1 along tangent × up (the left of travel, -x), raised by the height offset.
  EXPECT_LT(math::Distance(Position(), Vec3(-1, 0.5f, 25)), 1e-4f);
  EXPECT_LT(math::Distance(mover->GetSplineRight(), Vec3(-1, 0, 0)), 1e-5f);
  EXPECT_FLOAT_EQ(mover->CurrentSideOffset(), 1);
  EXPECT_FLOAT_EQ(mover->CurrentForwardSpeed(), 0);

  // A trip without roads leaves the mover idle.
  SplineTrip* empty = Make("Empty").AddComponent<SplineTrip>();
  mover->SetSplineTrip(empty);
  EXPECT_EQ(mover->CurrentSplineTrip(), nullptr);
  EXPECT_LT(math::Distance(Position(), Vec3(-1, 0.5f, 25)), 1e-4f);
}

TEST_F(SplineMoverTest, AcceleratesWhileInputArrivesAndSlowsWithout) {
  mover->SetSplineTrip(trip);
  const Vec2 none(0, 0);  // any input drives, a zero vector too
  Drive(60, &none);
  // Speeds 5/60 k for k = 1 .. 60, each for 1/60 s: 5 · 61 / 120 m.
  EXPECT_NEAR(mover->CurrentForwardSpeed(), 5, 1e-4f);
  EXPECT_NEAR(Position().z, 5.0f * 61 / 120, 1e-3f);
  Drive(60, &none);
  EXPECT_NEAR(Position().z, 5.0f * 61 / 120 + 5, 1e-3f);
  // Without input: 8 units/s² down to a stop.
  const float before = Position().z;
  Drive(30, nullptr);
  EXPECT_NEAR(mover->CurrentForwardSpeed(), 1, 1e-3f);
  Drive(30, nullptr);
  EXPECT_EQ(mover->CurrentForwardSpeed(), 0);
  const float coasted = Position().z - before;
  EXPECT_NEAR(coasted, 1.5625f, 0.1f);  // about 5² / (2 · 8)
  Drive(10, nullptr);
  EXPECT_FLOAT_EQ(Position().z, before + coasted);
}

TEST_F(SplineMoverTest, CrossesIntoTheNextRoadAndStopsAtTheTripsEnd) {
  mover->forwardSpeed = 30;
  mover->acceleration = 1000;
  mover->SetSplineTrip(trip);
  const Vec2 ahead(0, 1);
  Drive(120, &ahead);  // 60 m
  EXPECT_EQ(mover->CurrentRoad(), roadB);
  EXPECT_NEAR(mover->CurrentT(), (Position().z - 50) / 50, 1e-3f);
  Drive(300, &ahead);
  EXPECT_FLOAT_EQ(mover->CurrentProcess(), 1);
  EXPECT_NEAR(Position().z, 100, 1e-3f);
}

TEST_F(SplineMoverTest, SteersOffTheCentreLineAndDriftsBack) {
  mover->SetSplineTrip(trip);
  const Vec2 right(1, 0);
  Drive(30, &right);  // 3 units/s toward -2 for 0.5 s
  EXPECT_NEAR(mover->CurrentSideOffset(), -1.5f, 1e-3f);
  EXPECT_NEAR(Position().x, 1.5f, 1e-3f);  // to the right of travel
  Drive(30, &right);
  EXPECT_NEAR(mover->CurrentSideOffset(), -2, 1e-4f);
  EXPECT_NEAR(mover->GetNormalizedSideOffset(), -1, 1e-4f);
  // A sideways input of 0.01 or less is none: back at 2 units/s.
  const Vec2 tiny(0.01f, 1);
  Drive(30, &tiny);
  EXPECT_NEAR(mover->CurrentSideOffset(), -1, 1e-3f);
  Drive(30, nullptr);
  EXPECT_NEAR(mover->CurrentSideOffset(), 0, 1e-4f);
  EXPECT_NEAR(Position().x, 0, 1e-4f);
}

TEST_F(SplineMoverTest, LevelGroundCountsAsContactAndCarriesTheObject) {
  Ground(-0.3f);
  mover->SetInitialHeightOffset(0.5f);
  mover->SetSplineTrip(trip);
  const Vec2 ahead(0, 1);
  Drive(2, &ahead);
  EXPECT_TRUE(mover->HasGroundContact());
  EXPECT_EQ(mover->GroundNormal(), Vec3(0, 1, 0));
  EXPECT_NEAR(Position().y, -0.3f, 1e-3f);  // on the ground, not at the centre line plus the offset

  // Ground the rays may not accept: no contact, the object keeps the centre-line height plus offset.
  struct Case {
    bool isStatic;
    int layer;
    bool staticOnly;
    engine::LayerMask mask;
    bool contact;
  };
  const Case cases[] = {
      {false, 0, true, engine::LayerMask::Everything(), false},  // not marked static
      {false, 0, false, engine::LayerMask::Everything(), true},  // any object will do
      {true, 3, true, engine::LayerMask::Of(0), false},          // not on the mask's layers
  };
  world().DestroyImmediate(world().FindObject("Ground"));
  for (const Case& c : cases) {
    engine::SceneObject& g = Ground(-0.3f, 0, c.isStatic, c.layer);
    mover->useStaticObjectsOnly = c.staticOnly;
    mover->groundLayerMask = c.mask;
    Drive(2, &ahead);
    EXPECT_EQ(mover->HasGroundContact(), c.contact) << c.isStatic << c.layer << c.staticOnly;
    EXPECT_NEAR(Position().y, c.contact ? -0.3f : 0.5f, 1e-3f);
    world().DestroyImmediate(&g);
  }
}

TEST_F(SplineMoverTest, SlopedGroundTiltsTheObjectOntoItsNormal) {
  Ground(0.2f, -10, true, 0, 5);  // rising along +z
  mover->turnSmoothness = 5;
  mover->SetSplineTrip(trip);
  const Vec2 ahead(0, 1);
  Drive(120, &ahead);
  ASSERT_TRUE(mover->HasGroundContact());
  const Vec3 normal = math::Rotate(math::Euler(-10, 0, 0), math::kUp);
  EXPECT_LT(math::Distance(mover->GroundNormal(), normal), 1e-4f);
  // On the slope's surface, and turned to look along it with its normal as up.
  const float z = Position().z;
  EXPECT_NEAR(Position().y, 0.2f + std::tan(10 * math::kDeg2Rad) * (z - 5), 1e-2f);
  EXPECT_LT(math::Distance(board->transform().up(), normal), 1e-2f);
  EXPECT_NEAR(glm::dot(board->transform().forward(), normal), 0, 1e-2f);
}

TEST_F(SplineMoverTest, NearestStartPointSkipsTheWorldOrigin) {
  mover->SetUseCurrentPositionAsOffset(true);
  board->transform().setPosition(Vec3(3, 0, 61));
  mover->SetSplineTrip(trip);
  EXPECT_NEAR(mover->CurrentProcess(), 0.61f, 1e-5f);  // nearest of the 201 samples, 0.5 m apart
  EXPECT_NEAR(Position().z, 61, 1e-3f);
  // The trip starts at the world origin: that sample never wins.
  board->transform().setPosition(Vec3(0, 0, 0));
  mover->ResetToInitialState();
  EXPECT_NEAR(mover->CurrentProcess(), 1 / 200.0f, 1e-6f);
}

TEST_F(SplineMoverTest, ARoadWithoutASplineIsPassedOver) {
  engine::SceneObject& bare = Make("Bare");
  SplineRoad* broken = bare.AddComponent<SplineRoad>();
  trip->roads = {roadA, broken, roadB};
  trip->process = 0.6f;
  mover->SetSplineTrip(trip);
  EXPECT_EQ(mover->CurrentRoad(), roadB);
  EXPECT_NEAR(Position().z, 60, 1e-3f);
}

TEST_F(SplineMoverTest, SettersKeepTheirBounds) {
  mover->SetInitialSideOffset(10);
  EXPECT_EQ(mover->GetInitialSideOffset(), 2);
  mover->SetSplineTrip(trip);
  mover->SetProcess(1.7f);
  EXPECT_EQ(mover->CurrentProcess(), 1);
  EXPECT_NEAR(Position().z, 100, 1e-3f);
  mover->AddToProcess(-0.75f);
  EXPECT_NEAR(Position().z, 25, 1e-3f);
  mover->forwardSpeed = 0;  // never advances
  const Vec2 ahead(0, 1);
  Drive(30, &ahead);
  EXPECT_NEAR(Position().z, 25, 1e-3f);
  mover->maxSideOffset = 0;
  EXPECT_EQ(mover->GetNormalizedSideOffset(), 0);
}

TEST_F(SplineMoverTest, TakesItsDefaultTripAtItsFirstFrame) {
  engine::SceneObject& other = Make("Other");
  other.SetActive(false);
  auto* m = other.AddComponent<ZIVOMoveAccelerationSplineTransform>();
  engine::TypeOf<ZIVOMoveAccelerationSplineTransform>()->FindField("_defaultSplineTrip")->set(
      m, engine::Value(static_cast<engine::Object*>(trip)));
  trip->process = 0.5f;
  other.SetActive(true);
  EXPECT_EQ(m->CurrentSplineTrip(), nullptr);
  Frames(1);
  EXPECT_EQ(m->CurrentSplineTrip(), trip);
  EXPECT_NEAR(other.transform().position().z, 50, 1e-3f);
}

}  // namespace
