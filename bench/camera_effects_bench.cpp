// The race camera's per-frame effects: the speed widening and shake of the field of view, the speed
// blur written into its material and the board's lean signals, for one frame of a racer at speed.
// The three steps are called directly, so the frame loop's own cost stays out; the log is off, as
// the game runs unless its frame settings switch it on.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/presentation/camera/camera_fov_by_speed.h"
#include "game/presentation/motion_blur/motion_blur_controller.h"
#include "game/presentation/skateboard/skateboard_physics_params.h"

namespace {

using namespace engine;

// The components as the frame loop drives them, with their frame step reachable.
struct FovStep : skate::CameraFOVBySpeed {
  using CameraFOVBySpeed::OnUpdate;
};
struct BlurStep : skate::MotionBlurController {
  using MotionBlurController::OnUpdate;
};
struct LeanStep : skate::SkateboardPhysicsParams {
  using SkateboardPhysicsParams::OnUpdate;
};

}  // namespace

static void BM_CameraEffectsFrame(benchmark::State& state) {
  LogCapture quiet;
  Log::SetEnabled(false);
  World world;
  SceneObject& racer = world.CreateObject("Racer");
  racer.SetActive(false);
  auto* body = racer.AddComponent<Rigidbody>();
  body->setUseGravity(false);
  auto* lean = racer.AddComponent<LeanStep>();
  lean->rb = body;
  lean->board = &racer.transform();
  racer.SetActive(true);

  SceneObject& camObject = world.CreateObject("Main Camera");
  camObject.setTag(Camera::kMainCameraTag);
  camObject.SetActive(false);
  camObject.AddComponent<Camera>();
  auto* fov = camObject.AddComponent<FovStep>();
  auto* blur = camObject.AddComponent<BlurStep>();
  blur->motionBlurMaterial = &Material::Create(world, "MotionBlur");
  blur->movementTarget = &racer.transform();
  camObject.SetActive(true);
  world.Step(1.0f / 60);  // first frames: the camera, the tracked object

  body->setVelocity(Vec3(0.4f, 0, 36));
  fov->SetSpeed(36);  // inside band 2: widening and shake both at work
  Vec3 position(0.0f);
  for (auto _ : state) {
    position += Vec3(0.4f, 0, 36) / 60.0f;
    racer.transform().setPosition(position);
    fov->OnUpdate();
    blur->OnUpdate();
    lean->OnUpdate();
  }
  benchmark::DoNotOptimize(lean->angleDelta());
  Log::SetEnabled(true);
}
BENCHMARK(BM_CameraEffectsFrame);
