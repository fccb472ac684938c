// Object pool: one spawn and one return of a pooled effect that takes its spawn arguments.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/pool/i_pool_init.h"
#include "game/foundation/pool/pool_manager.h"

namespace {

// Measures a pool's steady spawn and return cycle, with a small behaviour on the pooled template's
// root standing for an effect. The benchmark builds the template, hands it to a PoolManager as its
// one pool, runs ten untimed cycles and a frame, then times Spawn_Hit followed at once by Despawn.
// No frame is stepped inside the timed loop, so per-frame work stays out of the figure.
class BenchPooledEffect : public engine::Behaviour, public IPoolInit {
  SKATE_TYPE(BenchPooledEffect, engine::Behaviour)

 public:
  DisplayLayer Layer() const override { return DisplayLayer::MainObject; }
  void SetLayer(DisplayLayer) override {}
  // Keeps just the argument count, with a null array counted as 0; the one-value array built below
  // gives 1.
  void Init(const engine::ValueArray& args) override { received = args ? args->size() : 0; }
  size_t received = 0;

  static void Bind(engine::TypeBuilder<BenchPooledEffect>& t) { t.Implements<IPoolInit>(); }
};

}  // namespace

SKATE_REGISTER_TYPE(BenchPooledEffect)

static void BM_PoolSpawnReturn(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::Template& hit = world.CreateTemplate("HitEffect");
  hit.root().AddComponent<BenchPooledEffect>();
  world.CreateObject("Sparks", &hit.root());

  engine::SceneObject& holder = world.CreateObject("Pools");
  // The holder stays off until its pool list is filled, so the manager is first switched on with
  // this pool already present.
  holder.SetActive(false);
  auto* pool = holder.AddComponent<PoolManager>();
  PoolManager::Pool p;
  p.prefab = &hit;
  pool->pools.push_back(p);
  holder.SetActive(true);
  engine::SceneObject& parent = world.CreateObject("Level");
  engine::ValueArray args = engine::MakeArgs({engine::Value(1.0f)});

  // Every prewarmed copy runs its first frame once, as in play.
  for (int i = 0; i < 10; ++i)
    pool->Despawn(pool->Spawn_Hit(&parent, engine::Vec3(0), engine::math::kIdentity, engine::Vec3(1), args));
  world.Step(1.0f / 60.0f);

  engine::Vec3 position(0);
  for (auto _ : state) {
    // Shifting by 0.01 per pass gives the spawn a changed position to apply instead of repeating
    // the last one.
    position.x += 0.01f;
    engine::SceneObject* copy = pool->Spawn_Hit(&parent, position, engine::math::kIdentity, engine::Vec3(1), args);
    pool->Despawn(copy);
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolSpawnReturn)->Unit(benchmark::kNanosecond);
