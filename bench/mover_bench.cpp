// Racer mover: one fixed step of a racer cruising on the authored test road (the road ray against its
// mesh collider, the composition, the reports, the body's velocity), without the physics step. The
// second case is a computer racer's step: its joystick's Move first, and the track follower's two
// answers inside the requests.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/asset_folder.h"
#include "game/behaviours/road_layer.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

namespace {

// Reaches the fixed step the world would call.
class BenchMover final : public ZIVOMoveWithAccelerationRB {
 public:
  void Step() { OnFixedStep(); }
};

// A cruising racer built as the racer template builds it, on the test road's straight.
BenchMover& MakeRacer(engine::World& world) {
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  world.LoadScene("MoverTestRoad");
  engine::SceneObject& o = world.CreateObject("Bench Racer");
  o.transform().setPosition(engine::Vec3(2, 0, 50));
  o.AddComponent<engine::Rigidbody>()->setMass(60);
  auto* capsule = o.AddComponent<engine::CapsuleCollider>();
  capsule->setCenter(engine::Vec3(0, 0.9f, 0));
  capsule->setRadius(0.4f);
  capsule->setHeight(1.8f);
  auto* mover = o.AddComponent<BenchMover>();
  mover->baseSpeed = 80;
  mover->acceleration = 16;
  mover->handle = 6;
  mover->enableBoostDecay = true;
  mover->useAdditionalGravity = true;
  mover->roadLayer = engine::LayerMask::Of(skate::kRoadLayer);
  mover->isPause = false;
  for (int i = 0; i < 5; ++i) world.Step(0.02f);  // settle on the road
  mover->Move(engine::Vec2(0.2f, 1));
  mover->forceSpeed(80);
  return *mover;
}

template <class F>
void Run(benchmark::State& state, BenchMover& mover, F step) {
  for (int i = 0; i < 100; ++i) step();
  for (auto _ : state) step();
  if (!mover.IsGrounded()) state.SkipWithError("the racer's ray did not find the road");
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

static void BM_MoverFixedStep(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  BenchMover& mover = MakeRacer(world);
  Run(state, mover, [&] { mover.Step(); });
}
BENCHMARK(BM_MoverFixedStep)->Unit(benchmark::kNanosecond);

static void BM_MoverFixedStep_WithJoystickAndFollower(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  BenchMover& mover = MakeRacer(world);
  BenchMover* m = &mover;
  mover.onPreprocessingWithVelocity.Subscribe([m](engine::Vec3 v) { m->SetVelocity(v * 0.99f); });
  mover.onPreprocessingDirection.Subscribe([m](engine::Vec3 d) { m->SetDirection(engine::Vec3(-d.x, 0, d.z)); });
  Run(state, mover, [&] {
    mover.Move(engine::Vec2(0.2f, 1));
    mover.Step();
  });
}
BENCHMARK(BM_MoverFixedStep_WithJoystickAndFollower)->Unit(benchmark::kNanosecond);
