// Node-event adapters: one float from a component event through a Trigger, the event bus and a
// Listener into a component method, as the racer's speed reaches the race camera. The log is off,
// as it is in the game unless switched on.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/foundation/event_graph/mono_event_node.h"
#include "game/presentation/camera/camera_fov_by_speed.h"

namespace {

// The adapter of that class on a new object, its fields set before its creation step.
MonoEventNode* AddNode(engine::World& world, const char* className, engine::SceneObject& parent,
                       engine::SceneObject& pairedWith, const char* mode) {
  engine::SceneObject& o = world.CreateObject(className, &parent);
  o.SetActive(false);
  auto* node = dynamic_cast<MonoEventNode*>(o.AddComponent(engine::TypeRegistry::Get().FindExact(className)));
  if (!node) return nullptr;
  node->eventName = mode;
  node->parentForID = &pairedWith;
  o.SetActive(true);
  return node;
}

// The camera's last speed, a private field read by name.
float CameraSpeed(const skate::CameraFOVBySpeed& fov) {
  return fov.type()->FindField("currentSpeed")->get(&fov).asFloat();
}

}  // namespace

static void BM_TriggerToListenerFloat(benchmark::State& state) {
  EventManager::Clear();
  {
    engine::LogCapture quiet;
    engine::World world;
    engine::SceneObject& racer = world.CreateObject("Racer");
    auto* mover = racer.AddComponent<ZIVOMoveWithAccelerationRB>();
    engine::SceneObject& camera = world.CreateObject("RaceCamera");
    auto* fov = camera.AddComponent<skate::CameraFOVBySpeed>();
    engine::SceneObject& nodeEvents = world.CreateObject("NodeEvents", &camera);
    bool ready = AddNode(world, "ZIVOMoveWithAccelerationRB_onMoveSpeed_Trigger", racer, racer, "Trigger:") &&
                 AddNode(world, "CameraFOVBySpeed_SetSpeed_Listener", nodeEvents, racer, "Listener:");
    mover->onMoveSpeed(12.5f);
    if (!ready || CameraSpeed(*fov) != 12.5f) state.SkipWithError("the speed did not reach the camera");

    engine::Log::SetEnabled(false);
    float speed = 0;
    for (auto _ : state) {
      speed += 0.25f;
      mover->onMoveSpeed(speed);
    }
    engine::Log::SetEnabled(true);
    if (CameraSpeed(*fov) != speed) state.SkipWithError("the camera missed a speed");
  }
  EventManager::Clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerToListenerFloat);
