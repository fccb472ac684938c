// The analytics event catalogue: one event with eight typed parameters (the ad revenue report of a
// paid impression) from the gate check to the service call (target: under 3 us). The offline
// analytics service takes the event and drops it, so the time is the game's own.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/services.h"
#include "game/services/impression_data.h"
#include "game/services/nimbral_manager.h"

static void BM_CatalogueEvent(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::Services::Of(world);  // the offline set: a release build, events taken and dropped
  auto* nimbral = world.CreateObject("NimbralManager").AddComponent<skate::NimbralManager>();
  skate::ImpressionData data;
  data.CountryCode = "VN";
  data.NetworkName = "ExampleNetworkAdapter";
  data.AdUnitIdentifier = "b2d4f6a8c0e13579";
  data.Placement = "";
  data.Revenue = 0.0125;
  data.AdFormat = "video_reward";
  for (auto _ : state) nimbral->ADS_RevenuePain(data);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueEvent);
