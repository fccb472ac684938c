// Presentation layer: frames with many animators or particle systems, a culling pass over many
// renderers against one camera's view volume, and a player-data push that swaps the models of a
// field of racers.

#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "game/presentation/board.h"
#include "game/presentation/charactor.h"
#include "game/presentation/player_data_controller.h"

namespace {

using namespace engine;

// Times four separate presentation workloads, each in a world of its own, with setup and settling
// done before the timed loop. The function here builds the three-state controller shared by the
// animator case; the particle and culling cases configure their components directly, and the racer
// case loads authored templates and assets. Three cases step whole frames, so their figures
// include the rest of the world's frame work, while the culling case steps none and runs just the
// volume test.
AnimatorController& RacerController(World& world) {
  AnimatorController& c = AnimatorController::Create(world, "Racer");
  AnimatorControllerParameter speed;
  speed.name = "speed";
  AnimatorControllerParameter jump;
  jump.name = "Jump";
  jump.parameterType = AnimatorControllerParameterType::Trigger;
  c.parameters = {speed, jump};
  for (const char* name : {"Idle", "Run", "Jump"}) {
    AnimatorState s;
    s.name = name;
    s.length = 0.5f;
    // Idle and Run repeat, while Jump plays once so that it can reach an end and hand over to Run.
    s.loop = std::string(name) != "Jump";
    c.states.push_back(s);
  }
  // This transition names no source state and depends on the Jump trigger alone.
  AnimatorStateTransition toJump;
  toJump.to = "Jump";
  AnimatorCondition onJump;
  onJump.parameter = "Jump";
  toJump.conditions = {onJump};
  AnimatorStateTransition back;
  back.from = "Jump";
  back.to = "Run";
  // The way back has no condition and relies on exit time, so no second trigger is needed to leave
  // Jump.
  back.hasExitTime = true;
  c.transitions = {toJump, back};
  return c;
}

}  // namespace

static void BM_Animators_200(benchmark::State& state) {
  LogCapture quiet;
  World world;
  AnimatorController& controller = RacerController(world);
  std::vector<Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    auto* a = world.CreateObject("Racer").AddComponent<Animator>();
    // All 200 animators point at one controller, which belongs to the setup and is not rebuilt per
    // animator.
    a->runtimeAnimatorController = &controller;
    animators.push_back(a);
  }
  int frame = 0;
  for (auto _ : state) {
    // At 1/60 s a frame, 30 frames make 0.5 s, the length of the Jump state, so jumps keep
    // recurring and the transitions are part of the measured work.
    if (++frame % 30 == 0)
      for (Animator* a : animators) a->SetTrigger("Jump");
    world.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Animators_200)->Unit(benchmark::kMicrosecond);

static void BM_Particles_20Systems_4000Live(benchmark::State& state) {
  LogCapture quiet;
  World world;
  for (int i = 0; i < 20; ++i) {
    SceneObject& o = world.CreateObject("Effect");
    // The object is off while the emission values are set, so the system is first switched on with
    // its final settings.
    o.SetActive(false);
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 100;
    ps->main.startLifetime = 2;
    // The cap lies far above the 200 particles a system reaches, so rate and lifetime alone set
    // the load.
    ps->main.maxParticles = 10000;
    o.SetActive(true);
  }
  // 100 particles a second living 2 s give 200 per system, and 20 systems give the 4000 counted
  // below. Running 3 s passes the first lifetime, so births and deaths balance before timing
  // starts.
  world.Run(3.0f);  // settle at 200 live particles each
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_Particles_20Systems_4000Live)->Unit(benchmark::kMicrosecond);

static void BM_FrustumCull_1000Renderers(benchmark::State& state) {
  LogCapture quiet;
  World world;
  auto* cam = world.CreateObject("Camera").AddComponent<Camera>();
  std::vector<Renderer*> renderers;
  for (int i = 0; i < 1000; ++i) {
    auto* r = world.CreateObject("Prop").AddComponent<SkinnedMeshRenderer>();
    // Lays out 40 columns 5 apart and 25 rows 10 apart: index 0 lands at x -100, z 0 and index 999
    // at x 95, z 240. The division by 40 must stay an integer one, or the rows would smear into a
    // slope.
    r->transform().setPosition({static_cast<float>(i % 40 - 20) * 5, 0, static_cast<float>(i / 40) * 10});
    renderers.push_back(r);
  }
  for (auto _ : state) {
    // The view volume is rebuilt in every pass, so its cost is spread over the 1000 tests.
    Frustum f = cam->CalculateFrustum();
    int visible = 0;
    for (Renderer* r : renderers) visible += f.Intersects(r->bounds()) ? 1 : 0;
    // Without a use of the count the compiler could drop the loop that produces it.
    benchmark::DoNotOptimize(visible);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrustumCull_1000Renderers)->Unit(benchmark::kMicrosecond);

// One player-data push with both model swaps on 8 racers from the racer templates (the player and
// seven computer racers), the records alternating between two character and board pairs; timed with
// the frame that follows, which removes the old models and switches the new ones on.
static void BM_RacerDataApply8(benchmark::State& state) {
  AssetFolder::SetDefault(SKATE_ASSET_DIR);
  DataFiles::Install();
  // The log is switched by hand here, so each way out of the function has to switch it on again,
  // including the early return.
  Log::SetEnabled(false);
  {
    // The inner block ends the world's life while the log is still off.
    World world;
    auto* player = world.assets().Load<Template>("templates/Racer.json");
    auto* ai = world.assets().Load<Template>("templates/RacerAI.json");
    using Record = skate::player_data_controller::Data;
    std::shared_ptr<Record> records[2];
    const char* looks[2][2] = {{"characters/Charactor00_Kai.json", "boards/Board01_StreetClassic.json"},
                               {"characters/Charactor01_Mia.json", "boards/Board02_NeonCruiser.json"}};
    for (int i = 0; i < 2; ++i) {
      auto* c = world.assets().Load<skate::Charactor>(looks[i][0]);
      auto* b = world.assets().Load<skate::Board>(looks[i][1]);
      if (!player || !ai || !c || !b) {
        state.SkipWithError("the racer templates or the garage assets did not load");
        Log::SetEnabled(true);
        return;
      }
      // Speeds are 80 and 81, so the two records differ in a stat as well as in both model
      // prefabs.
      records[i] = std::make_shared<Record>(80.0f + i, 16.0f, 6.0f, c->charactor_prefab, b->board_prefab, false);
    }
    std::vector<skate::player_data_controller*> racers;
    for (int i = 0; i < 8; ++i) {
      SceneObject& r = world.Instantiate(i == 0 ? *player : *ai, Vec3(i * 2.0f, 0, 0), math::kIdentity);
      racers.push_back(r.GetComponentInChildren<skate::player_data_controller>());
    }
    // Two untimed frames let the new racers get through their first frames before any push.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    size_t push = 0;
    for (auto _ : state) {
      // The index is raised before use, so the first pass takes record 1, the next record 0.
      // Pushing one record repeatedly would leave the models unchanged from pass to pass.
      const std::shared_ptr<Record>& record = records[++push % 2];
      for (skate::player_data_controller* r : racers) r->UpdateStats(record, true);
      world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 8);
  }
  Log::SetEnabled(true);
}
BENCHMARK(BM_RacerDataApply8)->Unit(benchmark::kMicrosecond);
