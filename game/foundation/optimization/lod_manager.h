#pragma once
// Reports, once a frame after the updates, the level of detail each registered group would use at
// its distance from the main camera, whenever that level changes. Level i holds while the distance
// is below 50 m divided by its screen-relative transition height; past every level the last one
// holds. The manager only reports; what a group draws is the engine's business. Camera and
// instance rules as for the culling manager.

#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class LODManager : public engine::Behaviour, public PersistentSingleton<LODManager> {
  SKATE_TYPE(LODManager, engine::Behaviour)

 public:
  // Metres at a transition height of 1: the distance scale of the level choice.
  static constexpr float kReferenceDistance = 50.0f;

  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::LODGroup>> trackedLODs;
  engine::Callback<engine::SceneObject*, int> OnLODChanged;

  // Ignores a missing group and one already tracked; a new group's last level is -1.
  void Register(engine::LODGroup* group);
  // Removes its first entry and forgets its last level; ignores a missing group.
  void Unregister(engine::LODGroup* group);

  // The level for a group `distance` metres from the camera; -1 for a group without levels.
  static int LevelAt(const engine::LODGroup& group, float distance);

  static void Bind(engine::TypeBuilder<LODManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

 private:
  engine::Camera* ViewCamera();

  std::map<engine::InstanceId, int> lastLODIndex;  // by group
};

}  // namespace skate
