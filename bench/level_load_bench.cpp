// A level of 60 entities loaded in one call: placing each template, giving each instance its private
// copy of its configuration, switching them on and applying the configurations, then the frame in
// which the appliers start and the field values are written. The frame waits of a load in play are
// left out, and so is a track: its merge belongs to the track's own benchmarks. The old level is
// cleared outside the measured time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/apply/apply_data.h"
#include "game/race/level_config_so.h"
#include "game/race/runtime_level_loader.h"

namespace {

struct QuietLog {
  QuietLog() { engine::Log::SetEnabled(false); }
  ~QuietLog() { engine::Log::SetEnabled(true); }
};

// A level piece as the authored ones are: an applier at the root, a body with a mesh and a collider.
engine::Template& Piece(engine::World& world, const std::string& name) {
  engine::Template& t = world.CreateTemplate(name);
  t.root().AddComponent<ApplyData>();
  engine::SceneObject& body = world.CreateObject("Body", &t.root());
  body.AddComponent<engine::MeshFilter>();
  body.AddComponent<engine::MeshRenderer>();
  body.AddComponent<engine::BoxCollider>();
  return t;
}

void BM_LevelLoad60(benchmark::State& state) {
  QuietLog quiet;
  engine::World world;
  engine::Template* pieces[3] = {&Piece(world, "Barrier"), &Piece(world, "Billboard"), &Piece(world, "Ramp")};
  auto config = std::make_unique<ApplyDataConfig>();
  config->setName("Wide");
  config->AddFieldEntry("Body", "BoxCollider", "size", "6, 1, 0.6", "");
  config->AddFieldEntry("Body", "BoxCollider", "center", "0, 0.5, 0", "");
  skate::LevelConfigSO level;
  level.setName("Level_60");
  for (int i = 0; i < 60; ++i) {
    skate::LevelConfigSO::LevelEntity& e = level.entities.emplace_back();
    e.name = "Piece " + std::to_string(i);
    e.prefab = pieces[i % 3];
    e.configAsset = config.get();
    e.position = engine::Vec3(static_cast<float>(i % 10) * 8.0f, 0.0f, static_cast<float>(i / 10) * 8.0f);
    e.rotation = engine::math::kIdentity;
  }
  engine::SceneObject& root = world.CreateObject("Level");
  auto* loader = root.AddComponent<skate::RuntimeLevelLoader>();
  loader->loadOnStart = false;
  world.Step(1.0f / 60);

  for (auto _ : state) {
    loader->LoadLevelImmediate(&level);
    world.Step(1.0f / 60);
    benchmark::DoNotOptimize(root.childCount());
    state.PauseTiming();
    while (root.childCount() > 0) world.DestroyImmediate(root.child(0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_LevelLoad60)->Unit(benchmark::kMicrosecond);

}  // namespace
