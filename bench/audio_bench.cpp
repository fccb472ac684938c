// The sound player: one accepted Play through the key look-up, the gap check and the pool (every
// source busy, so the round-robin picks one, which is stopped, tuned and started again).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/presentation/audio_manager.h"

static void BM_AudioPlay(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  engine::SceneObject& o = world.CreateObject("Audio");
  o.SetActive(false);
  auto* manager = o.AddComponent<skate::AudioManager>();
  for (const char* key : {"Coin", "kick", "Boost", "hit", "crash", "skate_boart_land", "garage_bg", "race_bg"}) {
    skate::AudioManager::Sound s;
    s.name = key;
    s.clip = &engine::AudioClip::Create(world, key, 600);  // long enough to keep every source busy
    s.maxInstances = 3;
    manager->sounds.push_back(s);
  }
  o.SetActive(true);
  world.Step(0.1f);
  const std::string key = "skate_boart_land";  // longer than the short-string buffer, as several keys are
  for (int i = 0; i < 3; ++i) {
    world.time().time += 0.06;
    manager->Play(key);
  }
  for (auto _ : state) {
    world.time().time += 0.06;  // past the gap of game time: every Play is accepted
    manager->Play(key);
  }
  if (manager->sounds[5].lastPlayTime != world.time().time) state.SkipWithError("a Play was dropped");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AudioPlay);
