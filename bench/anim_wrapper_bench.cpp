// Animator wrappers: one float write through a wrapper's registered setter, the way scenes and node
// adapters call it, until it is stored in the animator.

#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/type_info.h"
#include "game/race/anim_wrappers/stickman_heads_sphere_player_animator_wrapper.h"

static void BM_AnimatorWrapperSetFloat(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  engine::World world;
  engine::SceneObject& runner = world.CreateObject("Stickman_heads_sphere");
  auto* animator = runner.AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = world.assets().Load<engine::AnimatorController>("models/animators/Player.json");
  auto* wrapper = runner.AddComponent<skate::Stickman_heads_sphere_Player_AnimatorWrapper>();
  world.Step(1.0f / 60);
  const engine::MethodInfo* setter = wrapper->type()->FindMethod("Setspeed");
  float v = 0;
  for (auto _ : state) {
    v += 0.25f;
    engine::Value arg(v);
    setter->Invoke(wrapper, std::span<const engine::Value>(&arg, 1));
  }
  if (animator->GetFloat("speed") != v) state.SkipWithError("the write did not reach the animator");
}
BENCHMARK(BM_AnimatorWrapperSetFloat);
