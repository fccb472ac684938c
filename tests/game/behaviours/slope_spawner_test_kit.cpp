/*
 * Builds the jump that the spawner tests run on and the tools they measure it with. SetUp lays out
 * the road colliders and the racer and coin templates, and MakeSpawner then wires those templates
 * into a spawner, so it needs SetUp to have run. While RunUntilIdle steps the world, racer copies
 * append their positions to one shared path and the spawner's lock events land in the fixture's
 * list. The log helpers at the end search captured lines by substring.
 */
#include "tests/game/behaviours/slope_spawner_test_kit.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "game/behaviours/road_layer.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

namespace slope_test {

// One list for the whole process, because the recorders sit on copies that hold no pointer to the
// fixture. It outlives each test, hence the clearing in SetUp and TearDown.
std::vector<PathPoint>& RecordedPath() {
  static std::vector<PathPoint> path;
  return path;
}

}  // namespace slope_test

namespace {

class SlopeTestPathRecorder : public engine::Behaviour {
  SKATE_TYPE(SlopeTestPathRecorder, engine::Behaviour)

 protected:
  void OnFixedStep() override {
    // A missing body or renderer is recorded as not visible.
    auto* body = sceneObject().FindChild("Body");
    auto* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
    slope_test::RecordedPath().push_back(
        {sceneObject().instanceId(), sceneObject().name(), transform().position(), renderer && renderer->enabled()});
  }
};

}  // namespace

SKATE_REGISTER_TYPE(SlopeTestPathRecorder)
SKATE_REGISTER_TYPE(slope_test::SlopeTestCoinStamp)

namespace slope_test {

using engine::Vec3;
namespace math = engine::math;

void SlopeTestCoinStamp::OnCreate() { frame = engine::Time::frameCount(); }

// With 8 m at 20° this gives y = 10 + 2.74 = 12.74 and z = 7.52.
Vec3 SlopeSpawnerTest::RampLip() {
  const float a = kRampAngle * math::kDeg2Rad;
  return Vec3(0, kPlatformTop + kRampLength * std::sin(a), kRampLength * std::cos(a));
}

void SlopeSpawnerTest::SetUp() {
  ZonesTest::SetUp();
  RecordedPath().clear();
  const int road = skate::kRoadLayer;
  Box("Platform", Vec3(0, kPlatformTop - 0.5f, -20), Vec3(40, 1, 40), road);
  // The ramp's top face starts at the platform's edge and rises along +z.
  engine::BoxCollider& ramp = Box("Ramp", Vec3(0), Vec3(40, 1, kRampLength), road);
  // The pitch is negative because a positive turn about x would tip the +z end down.
  const engine::Quat tilt = math::Euler(-kRampAngle, 0, 0);
  // Offset from the ramp's centre to its tilted top back edge, about (0, -0.90, -3.93).
  // Subtracting it below puts the centre near (0, 10.90, 3.93), so that edge meets the platform's
  // without a step.
  const Vec3 backTop = math::Rotate(tilt, Vec3(0, 0.5f, -kRampLength / 2));
  ramp.transform().SetPositionAndRotation(Vec3(0, kPlatformTop, 0) - backTop, tilt);

  // The racer: a ball on the road layer's ray that takes its full speed at once (about 21 m/s) and
  // falls with about the world's gravity once airborne.
  racer = &world().CreateTemplate("SimRacer");
  engine::SceneObject& root = racer->root();
  root.AddComponent<engine::Rigidbody>()->setMass(60);
  auto* ball = root.AddComponent<engine::SphereCollider>();
  ball->setRadius(0.5f);
  // Raised by the radius, so the root's origin is the ball's lowest point.
  ball->setCenter(Vec3(0, 0.5f, 0));
  auto* mover = root.AddComponent<ZIVOMoveWithAccelerationRB>();
  mover->baseSpeed = 40;
  mover->acceleration = 16;
  mover->globalSpeed = 0.5f;
  mover->forceTargetSpeed = true;
  mover->useAdditionalGravity = true;
  mover->additionalGravityMultiplier = 50;  // × the 0.02 s step: about 1 g more per second airborne
  mover->roadLayer = engine::LayerMask::Of(road);
  root.AddComponent<SlopeTestPathRecorder>();
  // The recorder finds this child by name, so the two strings must match.
  engine::SceneObject& body = world().CreateObject("Body", &root);
  body.AddComponent<engine::MeshRenderer>();

  coin = &world().CreateTemplate("Coin");
  auto* pickup = coin->root().AddComponent<engine::SphereCollider>();
  pickup->setRadius(0.4f);
  pickup->setIsTrigger(true);
  coin->root().AddComponent<SlopeTestCoinStamp>();
}

void SlopeSpawnerTest::TearDown() {
  ZonesTest::TearDown();
  RecordedPath().clear();
}

ZIVOMoveWithAccelerationRB& SlopeSpawnerTest::TemplateMover() {
  return *racer->root().GetComponent<ZIVOMoveWithAccelerationRB>();
}

engine::Transform& SlopeSpawnerTest::AddStartPoint(SlopeTrajectorySpawner& spawner, const std::string& name,
                                                   float laneX) {
  engine::SceneObject& point = Make(name, &spawner.sceneObject());
  point.transform().setPosition(Vec3(laneX, kPlatformTop, -10));
  // List order matters: earlier start points take the earlier coins.
  spawner.startPoints.emplace_back(&point.transform());
  return point.transform();
}

SlopeTrajectorySpawner& SlopeSpawnerTest::MakeSpawner(SlopeTrajectorySpawner::SpawnPattern pattern, float laneX) {
  engine::SceneObject& o = Make("Spawner");
  o.transform().setPosition(Vec3(laneX, kPlatformTop, 0));
  auto* s = o.AddComponent<SlopeTrajectorySpawner>();
  s->simulationPrefab = racer;
  s->spawnPrefab = coin;
  s->pattern = pattern;
  s->trajectoryLength = 30;
  // 30 m over 40 samples spaces them at least 0.75 m apart.
  s->sampleCount = 40;
  s->coinCount = 10;
  // No random shift, so tests can compute exact coin positions.
  s->randomOffset = Vec3(0);
  s->roadLayer = engine::LayerMask::Of(skate::kRoadLayer);
  engine::SceneObject& direction = Make("Direction", &o);
  s->initialDirection = &direction.transform();
  AddStartPoint(*s, "Start", laneX);
  s->onLock.Subscribe([this](engine::SceneObject* who) { locks.push_back("lock " + who->name()); });
  s->onUnlock.Subscribe([this](engine::SceneObject* who) { locks.push_back("unlock " + who->name()); });
  return *s;
}

void SlopeSpawnerTest::RunUntilIdle(const SlopeTrajectorySpawner& spawner, int maxFrames) {
  // Unconditional, since a new spawner starts its run only at the next frame and would look idle
  // before it.
  Steps(1);
  for (int i = 0; i < maxFrames && spawner.IsBusy(); ++i) Steps(1);
  Steps(1);  // the deferred destroys of the last frame
}

size_t SlopeSpawnerTest::CountNamed(const std::string& name) { return world().FindObjectsByName(name, true).size(); }

// Returns copies, which stay usable after the log is cleared.
std::vector<std::string> LinesWith(const engine::LogCapture& log, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& e : log.entries())
    if (e.text.find(part) != std::string::npos) out.push_back(e.text);
  return out;
}

int FindLine(const engine::LogCapture& log, const std::string& part, int from) {
  const auto& entries = log.entries();
  // Clamped before the cast, so a -1 from an earlier search starts at the first line instead of
  // wrapping to a huge index. The line at `from` itself can match.
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i)
    if (entries[i].text.find(part) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace slope_test
