// Event bus: one synchronous trigger to a key of 10 subscribers (9 listeners and the do-nothing
// entry every key holds, which counts as a subscriber): the largest key delivered inside the call.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "engine/reflect/value.h"
#include "game/foundation/event_graph/event_manager.h"

namespace {

struct CountingListener {
  int64_t calls = 0;
  void On(int, const engine::ValueArray&) { ++calls; }
};

}  // namespace

static void BM_EventBusTrigger10(benchmark::State& state) {
  EventManager::Clear();
  std::array<CountingListener, 9> listeners;
  for (auto& l : listeners) EventManager::Subscribe("Bench.Trigger10", &l, &CountingListener::On);
  if (EventManager::GetSubscriberCount("Bench.Trigger10") != 10) state.SkipWithError("expected 10 subscribers");
  engine::ValueArray args = engine::MakeArgs({engine::Value(1)});
  for (auto _ : state) EventManager::TriggerEvent(-1, "Bench.Trigger10", args);
  benchmark::DoNotOptimize(listeners);
  EventManager::Clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventBusTrigger10);
