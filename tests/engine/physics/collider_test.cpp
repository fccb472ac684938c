// Collider shapes and their settings: mesh rebuilds, closest points and bounds, materials, and the
// fields copies and data files carry.

#include <gtest/gtest.h>

#include "engine/reflect/type_info.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::LayerMask;
using engine::PhysicsMaterial;
using engine::PhysicsMaterialCombine;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;
using skate::testing::PhysicsTest;

// The tests place colliders in a physics world and check them through ray casts, closest points,
// bounds and the resting places of bodies. RoadHeightAt probes a surface from above, so a rebuilt
// mesh shows up as a new height. ClosestPointTest and CombineTest run tables of worked cases, the
// first on shapes that are turned and unevenly scaled. The last tests let materials act on moving
// bodies and check that a copy carries the settings of its template.
float RoadHeightAt(float x, float z) {
  RaycastHit hit;
  // The ray covers heights from 50 down to -50, so -1000 cannot be a real hit and stands for no
  // surface.
  if (!Physics::Raycast(Vec3(x, 50, z), Vec3(0, -1, 0), hit, 100)) return -1000;
  return hit.point.y;
}

TEST_F(PhysicsTest, MeshColliderIsRebuiltWhenItsMeshChanges) {
  engine::Mesh& mesh = GridMesh(4, 10);
  engine::SceneObject& road = Make("Road");
  auto* collider = road.AddComponent<engine::MeshCollider>();
  collider->setSharedMesh(&mesh);
  EXPECT_NEAR(RoadHeightAt(1, 1), 0.0f, 1e-4f);
  // The mesh is centred on the object and reaches 5 m each way, so x = 8 lies outside it.
  EXPECT_EQ(RoadHeightAt(8, 0), -1000);  // beyond its 10 m

  // The same mesh, its vertices raised: the next query sees the new surface.
  std::vector<Vec3> raised = mesh.vertices();
  for (Vec3& v : raised) v.y += 2;
  // Only the mesh is told of the change. The collider has to notice it by itself before it answers
  // the next query.
  mesh.setVertices(raised);
  EXPECT_NEAR(RoadHeightAt(1, 1), 2.0f, 1e-4f);

  // Another mesh set on the collider.
  collider->setSharedMesh(&GridMesh(2, 20, -1));
  // The new mesh reaches 10 m each way, so the point that missed before now hits, at the mesh's
  // height of -1.
  EXPECT_NEAR(RoadHeightAt(8, 0), -1.0f, 1e-4f);

  // A body lands on the rebuilt surface, and a ray from below passes through its back.
  engine::Rigidbody& ball = Ball("Ball", Vec3(3, 2, 3));
  Steps(100);
  // The ball's centre rests its radius of 0.5 above the surface at -1.
  EXPECT_NEAR(ball.transform().position().y, -0.5f, 0.03f);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, -5, 0), Vec3(0, 1, 0), 3.0f));
}

TEST_F(PhysicsTest, NonConvexMeshOnADynamicBodyCollidesAsItsHull) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  engine::SceneObject& crate = Make("Crate");
  crate.transform().setPosition(Vec3(0, 3, 0));
  auto* shape = crate.AddComponent<engine::MeshCollider>();
  shape->setSharedMesh(&GridMesh(2, 2, -0.5f));  // a flat 2 m square half a metre under the pivot
  // With rotation frozen the flat hull cannot tip over, so the resting height depends on the
  // mesh's offset alone.
  crate.AddComponent<engine::Rigidbody>()->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  Steps(100);
  // The ground's top is at 0 and the mesh lies 0.5 under the pivot, so the pivot comes to rest at
  // 0.5.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Mesh collider of 'Crate' moves with a dynamic body: it collides as the convex hull of mesh 'Grid'"));
}

TEST_F(PhysicsTest, MeshWithBrokenIndicesKeepsItsGoodTriangles) {
  auto made = std::make_unique<engine::Mesh>();
  made->setName("Broken");
  made->setVertices({Vec3(-1, 0, -1), Vec3(-1, 0, 1), Vec3(1, 0, 1), Vec3(1, 0, -1)});
  // The first two triangles make up the square. The third names vertex 99 where only 0 to 3 exist.
  made->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 99});
  // Keep takes over the mesh and returns it as its base type. The cast gives back a usable
  // reference, since `made` is empty after the move.
  engine::Mesh& mesh = *static_cast<engine::Mesh*>(world().assets().Keep(std::move(made)));
  engine::SceneObject& road = Make("Road");
  road.AddComponent<engine::MeshCollider>()->setSharedMesh(&mesh);
  // This point lies in the second triangle (0, 2, 3), so the hit shows that good triangles after
  // the first are kept too.
  EXPECT_NEAR(RoadHeightAt(0.5f, -0.5f), 0.0f, 1e-4f);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Mesh collider of 'Road': 1 triangles of mesh 'Broken' name missing or broken vertices and are "
                      "left out"));
}

struct ClosestCase {
  const char* shape;
  Vec3 query;
  Vec3 expected;
};

class ClosestPointTest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {
 protected:
  // Each shape sits at (10, 0, 0), turned 90 degrees about y, its object scaled by 2 on x.
  engine::Collider& Shape(const std::string& kind) {
    engine::SceneObject& o = Make(kind);
    o.transform().setPosition(Vec3(10, 0, 0));
    // After this turn local z points along world x and local x along world -z, so the doubled x
    // scale shows up on world z.
    o.transform().setEulerAngles(Vec3(0, 90, 0));
    o.transform().setLocalScale(Vec3(2, 1, 1));
    if (kind == "box") {
      auto* c = o.AddComponent<engine::BoxCollider>();
      c->setSize(Vec3(1, 2, 3));  // 2 × 2 × 3 once scaled; along world x it is 3 long
      return *c;
    }
    if (kind == "sphere") {
      auto* c = o.AddComponent<engine::SphereCollider>();
      c->setRadius(1);  // 2 once scaled by the largest axis
      return *c;
    }
    if (kind == "capsule") {
      auto* c = o.AddComponent<engine::CapsuleCollider>();
      c->setDirection(engine::CapsuleDirection::ZAxis);  // along world x after the turn
      c->setRadius(0.5f);  // 1 once scaled (the larger of x and y)
      // Height follows the capsule's axis, local z, whose scale is 1. It stays 6, and the ends lie
      // at world x 7 and 13.
      c->setHeight(6);
      c->setCenter(Vec3(0, 1, 0));
      return *c;
    }
    auto* c = o.AddComponent<engine::MeshCollider>();
    c->setSharedMesh(&GridMesh(2, 2));  // 4 × 2 once scaled (its x is world -z)
    // Both mesh cases arrive here as the kind "mesh", so the parameter decides on convexity.
    // Making a std::string compares the text, not the two pointers.
    c->setConvex(GetParam().shape == std::string("convex mesh"));
    return *c;
  }
};

TEST_P(ClosestPointTest, IsOnTheSurfaceOrTheQueryItself) {
  const ClosestCase& c = GetParam();
  std::string kind = c.shape;
  if (kind == "convex mesh") kind = "mesh";
  engine::Collider& shape = Shape(kind);
  // The question is asked without a physics step after the shape was built, so the collider must
  // answer from its current pose.
  Vec3 p = shape.ClosestPoint(c.query);
  EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.shape;
  EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.shape;
  EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.shape;
}

// The box reaches 1.5 along world x, hence 10 + 1.5 = 11.5, and 1 along y and z. The capsule's
// axis is at y = 1 and its radius is 1, so a query from above lands on y = 2. The mesh reaches 2
// along z.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosestPointTest,
    ::testing::Values(ClosestCase{"box", Vec3(20, 0, 0), Vec3(11.5f, 0, 0)},
                      ClosestCase{"box", Vec3(10, 5, 5), Vec3(10, 1, 1)},
                      ClosestCase{"box", Vec3(10.5f, 0.5f, 0), Vec3(10.5f, 0.5f, 0)},  // inside
                      ClosestCase{"sphere", Vec3(10, 0, 5), Vec3(10, 0, 2)},
                      ClosestCase{"capsule", Vec3(20, 1, 0), Vec3(13, 1, 0)},
                      ClosestCase{"capsule", Vec3(11, 5, 0), Vec3(11, 2, 0)},
                      ClosestCase{"mesh", Vec3(10, 3, 0), Vec3(10, 0, 0)},
                      ClosestCase{"mesh", Vec3(10, 0, 5), Vec3(10, 0, 2)},
                      ClosestCase{"convex mesh", Vec3(10, 3, 0.5f), Vec3(10, 0, 0.5f)}),
    [](const auto& info) {
      std::string n = info.param.shape;
      // Google Test allows only letters, digits and underscores in these names. The index added
      // below keeps repeated shapes apart.
      for (char& ch : n) ch = ch == ' ' ? '_' : ch;
      return n + "_" + std::to_string(info.index);
    });

TEST_F(PhysicsTest, BoundsFollowTheObjectsPoseAndScale) {
  engine::SceneObject& o = Make("Box");
  o.transform().setPosition(Vec3(1, 2, 3));
  o.transform().setEulerAngles(Vec3(0, 90, 0));
  o.transform().setLocalScale(Vec3(2, 1, 1));
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->setSize(Vec3(1, 2, 3));
  box->setCenter(Vec3(0, 1, 0));
  engine::Bounds b = box->bounds();
  // The object's height 2 plus the collider's centre offset 1, which a turn about y leaves alone.
  EXPECT_NEAR(b.center.y, 3.0f, 1e-4f);
  // The extents are half sizes on world axes: x takes the local z size, 3 / 2, and z takes the
  // scaled local x size, 1 × 2 / 2.
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

struct CombineCase {
  PhysicsMaterialCombine a, b;
  float expected;  // combining 0.2 with 0.8
};

std::string CombineCaseName(const ::testing::TestParamInfo<CombineCase>& info) {
  // The enum value is the index, so the names must stay in the order of the enum's values.
  static const char* kModes[] = {"Average", "Minimum", "Multiply", "Maximum"};
  return std::string(kModes[static_cast<int>(info.param.a)]) + "_with_" + kModes[static_cast<int>(info.param.b)];
}

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, TheLaterModeWins) {
  const CombineCase& c = GetParam();
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected);
  // Swapping the two sides must not matter, since either body of a contact may come first.
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.8f, c.b, 0.2f, c.a), c.expected);
}

using M = PhysicsMaterialCombine;
// When the modes differ, the one later in the order Average, Minimum, Multiply, Maximum is used
// for both values. Multiply against Minimum gives 0.2 × 0.8 = 0.16, not 0.2.
INSTANTIATE_TEST_SUITE_P(Modes, CombineTest,
                         ::testing::Values(CombineCase{M::Average, M::Average, 0.5f},
                                           CombineCase{M::Minimum, M::Average, 0.2f},
                                           CombineCase{M::Multiply, M::Minimum, 0.16f},
                                           CombineCase{M::Maximum, M::Multiply, 0.8f},
                                           CombineCase{M::Average, M::Maximum, 0.8f}),
                         CombineCaseName);

TEST_F(PhysicsTest, MaterialsDecideHowBodiesBounceAndSlide) {
  // A bouncy floor (bounciness 1 by maximum) and a dead one side by side.
  auto* bouncy = new PhysicsMaterial();
  // The asset store owns the material from here on; the raw pointer is kept only to set it up.
  world().assets().Keep(std::unique_ptr<engine::Object>(bouncy));
  bouncy->bounciness = 1;
  bouncy->bounceCombine = M::Maximum;
  StaticBox("Bouncy", Vec3(-5, -0.5f, 0), Vec3(4, 1, 4)).setSharedMaterial(bouncy);
  StaticBox("Dead", Vec3(5, -0.5f, 0), Vec3(4, 1, 4));
  engine::Rigidbody& bouncer = Ball("Bouncer", Vec3(-5, 3, 0));
  engine::Rigidbody& stopper = Ball("Stopper", Vec3(5, 3, 0));
  float highest = 0;
  Steps(40);  // they land after about 0.7 s
  // Heights are recorded only after the landing, so the 3 m the ball was dropped from cannot count
  // as its bounce.
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    highest = std::max(highest, bouncer.transform().position().y);
  }
  EXPECT_GT(highest, 2.0f);  // back up near its 3 m
  EXPECT_NEAR(stopper.transform().position().y, 0.5f, 0.02f);

  // Ice slides further than the default material.
  auto* ice = new PhysicsMaterial();
  world().assets().Keep(std::unique_ptr<engine::Object>(ice));
  ice->dynamicFriction = 0;
  ice->frictionCombine = M::Minimum;
  // The rink's top is at -10 and the floor's at -20. The sliders start half a metre above them,
  // already resting, so their speed changes through friction and not through a fall.
  StaticBox("Rink", Vec3(0, -10.5f, 0), Vec3(100, 1, 100)).setSharedMaterial(ice);
  StaticBox("Floor", Vec3(0, -20.5f, 0), Vec3(100, 1, 100));
  auto slider = [&](const char* name, float y) {
    engine::SceneObject& o = Make(name);
    o.transform().setPosition(Vec3(0, y, 0));
    o.AddComponent<engine::BoxCollider>();
    auto* body = o.AddComponent<engine::Rigidbody>();
    body->setVelocity(Vec3(5, 0, 0));
    return body;
  };
  engine::Rigidbody* onIce = slider("OnIce", -9.5f);
  engine::Rigidbody* onFloor = slider("OnFloor", -19.5f);
  Steps(50);
  // Minimum outranks the default mode, so the ice's 0 holds whatever friction the slider's own
  // material has.
  EXPECT_NEAR(onIce->velocity().x, 5.0f, 0.05f);
  EXPECT_LT(onFloor->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, CopiesCarryTheEditorFields) {
  engine::Template& t = world().CreateTemplate("Racer");
  engine::SceneObject& root = t.root();
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->setMass(70);
  body->setDrag(0.5f);
  body->setIsKinematic(true);
  body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  body->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  body->setSolverIterations(10);
  auto* capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule->setCenter(Vec3(0, 1, 0));
  capsule->setRadius(0.4f);
  capsule->setHeight(1.8f);
  capsule->setDirection(engine::CapsuleDirection::XAxis);
  capsule->setIsTrigger(true);
  auto* mesh = root.AddComponent<engine::MeshCollider>();
  mesh->setSharedMesh(&GridMesh(1, 1));
  mesh->setConvex(true);
  // The mesh collider is switched off so that the copy has to carry the enabled flag as well.
  mesh->setEnabled(false);

  engine::SceneObject& copy = world().Instantiate(t);
  auto* b = copy.GetComponent<engine::Rigidbody>();
  EXPECT_EQ(b->mass(), 70);
  EXPECT_EQ(b->drag(), 0.5f);
  EXPECT_TRUE(b->isKinematic());
  EXPECT_EQ(b->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(b->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
  EXPECT_EQ(b->solverIterations(), 10);
  auto* c = copy.GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(c->center(), Vec3(0, 1, 0));
  EXPECT_EQ(c->radius(), 0.4f);
  EXPECT_EQ(c->height(), 1.8f);
  EXPECT_EQ(c->direction(), engine::CapsuleDirection::XAxis);
  EXPECT_TRUE(c->isTrigger());
  auto* m = copy.GetComponent<engine::MeshCollider>();
  // A copy refers to the same mesh asset instead of duplicating it.
  EXPECT_EQ(m->sharedMesh(), mesh->sharedMesh());
  EXPECT_TRUE(m->convex());
  EXPECT_FALSE(m->enabled());
  EXPECT_FALSE(m->isActiveAndEnabled());

  // The copy is live; its trigger rides its kinematic body.
  Steps(1);
  EXPECT_EQ(c->attachedRigidbody(), b);
  // Only the copy's capsule counts: its mesh collider is disabled, and the template's own
  // colliders stay out of the simulation.
  EXPECT_EQ(physics().colliderCount(), 1u);
  // Fields are looked up by these names, so renaming one would break data that refers to it.
  for (const char* name : {"mass", "isKinematic", "constraints", "collisionDetectionMode"})
    EXPECT_NE(engine::Rigidbody::StaticType()->FindField(name), nullptr) << name;
  EXPECT_NE(engine::PhysicsMaterial::StaticType()->FindField("bounceCombine"), nullptr);
}

}  // namespace
