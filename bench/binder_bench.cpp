// Object binder: a plain callback raised with a 3-vector, delivered by an event binding to a method
// taking the vector (the racer's velocity hand-over runs this on every fixed step).

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/binder/object_binder.h"

namespace {

class BenchVelocitySource : public engine::Behaviour {
  SKATE_TYPE(BenchVelocitySource, engine::Behaviour)
 public:
  engine::Callback<engine::Vec3> onVelocity;
  static void Bind(engine::TypeBuilder<BenchVelocitySource>& t) {
    t.Event("onVelocity", &BenchVelocitySource::onVelocity);
  }
};

class BenchVelocityTarget : public engine::Behaviour {
  SKATE_TYPE(BenchVelocityTarget, engine::Behaviour)
 public:
  engine::Vec3 velocity{0};
  void SetVelocity(engine::Vec3 v) { velocity = v; }
  static void Bind(engine::TypeBuilder<BenchVelocityTarget>& t) {
    t.Method("SetVelocity", &BenchVelocityTarget::SetVelocity, {"v"});
  }
};

}  // namespace

SKATE_REGISTER_TYPE(BenchVelocitySource)
SKATE_REGISTER_TYPE(BenchVelocityTarget)

static void BM_BoundCallbackVec3(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::SceneObject& racer = world.CreateObject("Racer");
  auto* source = racer.AddComponent<BenchVelocitySource>();
  auto* target = racer.AddComponent<BenchVelocityTarget>();
  racer.SetActive(false);
  auto* binder = racer.AddComponent<skate::ObjectBinder>();
  skate::BindingData b;
  b.bindingType = skate::BindingType::EventToMethod;
  b.sourceObject = &racer;
  b.sourceComponent = "BenchVelocitySource";
  b.sourceEvent = "onVelocity";
  b.targetObject = &racer;
  b.targetComponent = "BenchVelocityTarget";
  b.targetMethod = "SetVelocity";
  binder->bindings.push_back(b);
  racer.SetActive(true);
  world.Step(0.02f);
  if (!binder->bindings[0].isEventSubscribed()) state.SkipWithError("binding not subscribed");

  engine::Vec3 v(1, 2, 3);
  engine::Vec3 sent = v;
  for (auto _ : state) {
    source->onVelocity.Raise(v);
    sent = v;
    // Stays well inside the floats' whole numbers, so each raise sends a new value.
    v.x = v.x < 1000.0f ? v.x + 1.0f : 0.0f;
    benchmark::DoNotOptimize(target->velocity);
  }
  if (target->velocity != sent) state.SkipWithError("vector not delivered");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoundCallbackVec3);
