/*
 * Tests the world bounds of each live tracked renderer against one frustum per late update and
 * sets its object's active switch to the result. Register and Unregister only edit
 * trackedRenderers, while IsVisible answers the same question for one renderer, tracked or not,
 * and changes nothing. Both tests get their camera through ViewCamera, which fills mainCamera
 * again once that reference is empty.
 */
#include "game/foundation/optimization/culling_manager.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/optimization/tracked_list.h"

namespace skate {

void CullingManager::OnCreate() {
  if (!ClaimInstance(*this)) return;
  if (!mainCamera) mainCamera = engine::Camera::main();
}

void CullingManager::OnDestroy() { ReleaseInstance(*this); }

engine::Camera* CullingManager::ViewCamera() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  return mainCamera.get();
}

void CullingManager::Register(engine::Renderer* renderer) { TrackOnce(trackedRenderers, renderer); }

void CullingManager::Unregister(engine::Renderer* renderer) { Untrack(trackedRenderers, renderer); }

bool CullingManager::IsVisible(engine::Renderer* renderer) {
  engine::Camera* camera = ViewCamera();
  if (!renderer || !camera) return false;
  // The frustum is built anew for each call, unlike the single one that OnLateUpdate shares
  // between its renderers.
  return camera->CalculateFrustum().Intersects(renderer->bounds());
}

void CullingManager::OnLateUpdate() {
  if (Instance() != this) return;
  engine::Camera* camera = ViewCamera();
  if (!camera) return;
  const engine::Frustum frustum = camera->CalculateFrustum();
  // Listeners may register or unregister renderers: this frame tests the list as it was.
  const std::vector<engine::Ref<engine::Renderer>> tracked = trackedRenderers;
  for (const engine::Ref<engine::Renderer>& r : tracked) {
    engine::Renderer* renderer = r.get();
    if (!renderer) continue;
    bool visible = frustum.Intersects(renderer->bounds());
    engine::SceneObject& object = renderer->sceneObject();
    // Switching an object off does not untrack its renderer, so a hidden object is tested again
    // next frame and comes back when its bounds meet the view.
    if (object.activeSelf() == visible) continue;
    object.SetActive(visible);
    // Raised after the switch, so listeners find the object already in its new state.
    OnVisibilityChanged.Raise(&object, visible);
  }
}

void CullingManager::Bind(engine::TypeBuilder<CullingManager>& t) {
  t.Field("mainCamera", &CullingManager::mainCamera);
  t.Field("trackedRenderers", &CullingManager::trackedRenderers);
  t.Event("OnVisibilityChanged", &CullingManager::OnVisibilityChanged);
  t.Method("Register", &CullingManager::Register, {"renderer"});
  t.Method("Unregister", &CullingManager::Unregister, {"renderer"});
  t.Method("IsVisible", &CullingManager::IsVisible, {"renderer"});
}

SKATE_REGISTER_TYPE(CullingManager)

}  // namespace skate
