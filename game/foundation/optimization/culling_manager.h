#pragma once
// Switches the objects of registered renderers on and off by whether their bounds meet the main
// camera's view, once a frame after the updates. Only objects whose switch differs from the result
// are switched (and reported). The camera is the scene's main camera unless set; when it is gone
// (after a scene load) the manager takes the main camera of the moment. One instance, kept across
// scene loads.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class CullingManager : public engine::Behaviour, public PersistentSingleton<CullingManager> {
  SKATE_TYPE(CullingManager, engine::Behaviour)

 public:
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::Renderer>> trackedRenderers;
  engine::Callback<engine::SceneObject*, bool> OnVisibilityChanged;

  // Ignores a missing renderer and one already tracked.
  void Register(engine::Renderer* renderer);
  // Removes its first entry; ignores a missing renderer.
  void Unregister(engine::Renderer* renderer);
  // Whether the renderer's world bounds meet the camera's view; false without either.
  bool IsVisible(engine::Renderer* renderer);

  static void Bind(engine::TypeBuilder<CullingManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

 private:
  engine::Camera* ViewCamera();
};

}  // namespace skate
