// Physics: one fixed step of a race-like scene. Eight racer bodies (a capsule each, rotation frozen,
// continuous collision, ten solver iterations) drive along a 2,000-triangle road mesh and cast one
// ray down at it in every fixed step, as the racer mover does. For comparison, the same scene in
// Bullet alone (its step only, no rays, no engine around it).

#include <benchmark/benchmark.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"

namespace {

constexpr int kRacers = 8;
constexpr int kRoadLayer = 8;
constexpr int kCellsAcross = 10;   // 2 m each: a 20 m wide road
constexpr int kCellsAlong = 100;   // 4 m each: 400 m long; 10 × 100 × 2 = 2,000 triangles
constexpr float kCellWidth = 2.0f;
constexpr float kCellLength = 4.0f;
constexpr float kSpeed = 46.4f;     // m/s: a racer's cruising speed (base speed 80, no boost)
constexpr float kLapStart = 10.0f;  // metres along the road where racers start again
constexpr float kLapEnd = 350.0f;

float RoadHeight(float z) { return 0.5f * std::sin(z * 0.05f); }  // gentle hills, metres

// The road's corners and triangles, faces up.
void RoadGeometry(std::vector<engine::Vec3>& vertices, std::vector<uint32_t>& indices) {
  for (int z = 0; z <= kCellsAlong; ++z)
    for (int x = 0; x <= kCellsAcross; ++x) {
      float pz = static_cast<float>(z) * kCellLength;
      vertices.emplace_back((static_cast<float>(x) - kCellsAcross * 0.5f) * kCellWidth, RoadHeight(pz), pz);
    }
  auto at = [](int x, int z) { return static_cast<uint32_t>(z * (kCellsAcross + 1) + x); };
  for (int z = 0; z < kCellsAlong; ++z)
    for (int x = 0; x < kCellsAcross; ++x) {
      indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
}

float StartX(int i) { return (static_cast<float>(i) - (kRacers - 1) * 0.5f) * 2.2f; }

// What the racer mover does to its body each fixed step: one ray for the road, then the velocity.
class BenchRacer : public engine::Behaviour {
  SKATE_TYPE(BenchRacer, engine::Behaviour)

 public:
  engine::Rigidbody* body = nullptr;
  int hits = 0;

 protected:
  void OnFixedStep() override {
    engine::Vec3 p = transform().position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(p + engine::Vec3(0, 0.5f, 0), engine::Vec3(0, -1, 0), hit, 25.0f,
                                 engine::LayerMask::Of(kRoadLayer)))
      ++hits;
    if (p.z > kLapEnd) transform().setPosition(engine::Vec3(p.x, RoadHeight(kLapStart) + 0.05f, kLapStart));
    body->setVelocity(engine::Vec3(0, body->velocity().y, kSpeed));
  }
};

}  // namespace

SKATE_REGISTER_TYPE(BenchRacer)

static void BM_PhysicsStep_8Racers(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  auto mesh = std::make_unique<engine::Mesh>();
  std::vector<engine::Vec3> vertices;
  std::vector<uint32_t> indices;
  RoadGeometry(vertices, indices);
  mesh->setVertices(std::move(vertices));
  mesh->SetTriangles(std::move(indices));
  auto* road = static_cast<engine::Mesh*>(world.assets().Keep(std::move(mesh)));
  engine::SceneObject& roadObject = world.CreateObject("Road");
  roadObject.setLayer(kRoadLayer);
  roadObject.AddComponent<engine::MeshCollider>()->setSharedMesh(road);

  std::vector<BenchRacer*> racers;
  for (int i = 0; i < kRacers; ++i) {
    engine::SceneObject& o = world.CreateObject("Racer");
    o.transform().setPosition(engine::Vec3(StartX(i), RoadHeight(kLapStart) + 0.05f, kLapStart));
    auto* capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule->setCenter(engine::Vec3(0, 1, 0));
    capsule->setRadius(0.5f);
    capsule->setHeight(2.0f);
    auto* body = o.AddComponent<engine::Rigidbody>();
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    body->setSolverIterations(10);
    body->setSolverVelocityIterations(10);
    auto* racer = o.AddComponent<BenchRacer>();
    racer->body = body;
    racers.push_back(racer);
  }
  for (int i = 0; i < 50; ++i) world.Step(0.02f);  // settle on the road

  for (auto _ : state) world.Step(0.02f);  // one fixed step per frame
  int hits = 0;
  for (auto* r : racers) hits += r->hits;
  if (hits == 0) state.SkipWithError("the racers' rays never found the road");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep_8Racers)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone: the part of the step no engine can save.
static void BM_PhysicsStep_8Racers_BulletAlone(benchmark::State& state) {
  std::vector<engine::Vec3> vertices;
  std::vector<uint32_t> indices;
  RoadGeometry(vertices, indices);
  std::vector<int> triangles(indices.begin(), indices.end());
  btTriangleIndexVertexArray array(static_cast<int>(triangles.size() / 3), triangles.data(), 3 * sizeof(int),
                                   static_cast<int>(vertices.size()), &vertices[0].x, sizeof(engine::Vec3));
  btBvhTriangleMeshShape roadShape(&array, true);
  btTriangleInfoMap edges;  // without it the capsules catch on triangle edges and some fall through
  btGenerateInternalEdgeInfo(&roadShape, &edges);
  ContactAddedCallback engineCallback = gContactAddedCallback;
  gContactAddedCallback = [](btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int partB, int indexB) {
    btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    return false;
  };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
  dynamics.setGravity(btVector3(0, -9.81f, 0));
  btRigidBody roadBody(0, nullptr, &roadShape);
  roadBody.setCollisionFlags(roadBody.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  dynamics.addRigidBody(&roadBody);
  btCapsuleShape capsule(0.5f, 1.0f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kRacers; ++i) {
    btVector3 inertia;
    capsule.calculateLocalInertia(1, inertia);
    auto body = std::make_unique<btRigidBody>(1, nullptr, &capsule, inertia);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(StartX(i), RoadHeight(kLapStart) + 1.05f, kLapStart)));
    body->setAngularFactor(0);
    body->setCcdMotionThreshold(0.5f);
    body->setCcdSweptSphereRadius(0.45f);
    body->setActivationState(DISABLE_DEACTIVATION);
    dynamics.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
  auto step = [&] {
    for (auto& b : bodies) {
      const btVector3& p = b->getWorldTransform().getOrigin();
      if (p.z() > kLapEnd) {
        btTransform start(btQuaternion::getIdentity(), btVector3(p.x(), RoadHeight(kLapStart) + 1.05f, kLapStart));
        b->setWorldTransform(start);
        b->setInterpolationWorldTransform(start);
      }
      b->setLinearVelocity(btVector3(0, b->getLinearVelocity().y(), kSpeed));
    }
    dynamics.stepSimulation(0.02f, 0, 0.02f);
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  for (auto& b : bodies) dynamics.removeRigidBody(b.get());
  dynamics.removeRigidBody(&roadBody);
  gContactAddedCallback = engineCallback;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep_8Racers_BulletAlone)->Unit(benchmark::kMicrosecond);
