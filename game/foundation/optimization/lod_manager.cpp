/*
 * Works out a level for each live tracked group from its distance to the camera and raises
 * OnLODChanged when it differs from the one remembered in lastLODIndex. Register and Unregister
 * keep that map, keyed by instance id, in step with trackedLODs. LevelAt uses no manager state, so
 * it can be asked about any group and distance.
 */
#include "game/foundation/optimization/lod_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/optimization/tracked_list.h"

namespace skate {

void LODManager::OnCreate() {
  if (!ClaimInstance(*this)) return;
  if (!mainCamera) mainCamera = engine::Camera::main();
}

void LODManager::OnDestroy() { ReleaseInstance(*this); }

engine::Camera* LODManager::ViewCamera() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  return mainCamera.get();
}

void LODManager::Register(engine::LODGroup* group) {
  // Registering a tracked group again keeps its last level and so causes no extra report. A new
  // group starts at -1, which no real level equals, so its first update reports it if it has
  // levels.
  if (TrackOnce(trackedLODs, group)) lastLODIndex[group->instanceId()] = -1;
}

void LODManager::Unregister(engine::LODGroup* group) {
  if (Untrack(trackedLODs, group)) lastLODIndex.erase(group->instanceId());
}

int LODManager::LevelAt(const engine::LODGroup& group, float distance) {
  const std::vector<engine::LOD>& levels = group.GetLODs();
  if (levels.empty()) return -1;
  // The first level that reaches far enough wins. Heights of 0.5 and 0.1 give limits of 100 m and
  // 500 m: a group at 80 m gets level 0, at 100 m level 1, and at 600 m the last level, again 1.
  for (size_t i = 0; i < levels.size(); ++i) {
    float h = levels[i].screenRelativeTransitionHeight;
    // A height of 0 reaches any distance; a negative one none.
    bool within = h > 0 ? distance < kReferenceDistance / h : h == 0;
    if (within) return static_cast<int>(i);
  }
  return static_cast<int>(levels.size()) - 1;
}

void LODManager::OnLateUpdate() {
  if (Instance() != this) return;
  engine::Camera* camera = ViewCamera();
  if (!camera) return;
  const engine::Vec3 eye = camera->transform().position();
  const std::vector<engine::Ref<engine::LODGroup>> tracked = trackedLODs;
  for (const engine::Ref<engine::LODGroup>& g : tracked) {
    engine::LODGroup* group = g.get();
    if (!group) continue;
    int level = LevelAt(*group, engine::math::Distance(eye, group->transform().position()));
    int& last = lastLODIndex[group->instanceId()];
    if (level == last) continue;
    // Written before the event, since a listener may unregister the group and erase the map entry
    // that this reference points into.
    last = level;
    OnLODChanged.Raise(&group->sceneObject(), level);
  }
}

void LODManager::Bind(engine::TypeBuilder<LODManager>& t) {
  t.Field("mainCamera", &LODManager::mainCamera);
  t.Field("trackedLODs", &LODManager::trackedLODs);
  t.Event("OnLODChanged", &LODManager::OnLODChanged);
  t.Method("Register", &LODManager::Register, {"group"});
  t.Method("Unregister", &LODManager::Unregister, {"group"});
}

SKATE_REGISTER_TYPE(LODManager)

}  // namespace skate
