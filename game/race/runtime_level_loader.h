#pragma once
// Turns a level configuration into scene objects. A load clears what the last one placed under the
// spawn parent and then, spread over frames, works through the configuration's entities in four
// steps: it places each template as an inactive instance, gives each instance a private copy of its
// configuration (object references aimed at the template redirected to the instance), switches the
// instances on and applies the configurations through their ApplyData. Plain events announce the
// start and the end of a load; the race learns from them that its level is ready.
//
// Every step waits a frame after each `batchSize`-th item it counts (0: never; a negative size
// counts by its magnitude) and once after its last; a frame also passes between the start
// announcement and the clearing, between the clearing and the first step, and between onLevelStart
// and onLevelStarted. A new load stops the one under way (which raises nothing more) and starts
// over from the clearing. A failure inside a step ends the load there: no end event follows, and
// the load counts as under way until the next one starts.
//
// An applier left at its default timing (its first frame) applies its copy by itself in the frame
// after the instances are switched on, so such a configuration is applied twice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/routine/routine.h"
#include "game/race/level_config_so.h"

namespace skate {

class RuntimeLevelLoader : public engine::Behaviour {
  SKATE_TYPE(RuntimeLevelLoader, engine::Behaviour)

 public:
  // The instances placed for one template, in placing order.
  struct PlacedTemplate {
    engine::Ref<engine::Template> prefab;
    std::vector<engine::Ref<engine::SceneObject>> instances;
  };

  engine::Ref<LevelConfigSO> levelConfig;   // what LoadLevel loads
  bool loadOnStart = true;                  // LoadLevel at the first frame
  engine::Ref<engine::Transform> spawnParent;  // parent of the placed instances; none: this object
  int batchSize = 5;                        // items per frame in each step

  engine::Callback<> onLevelStart;    // the configurations are applied
  engine::Callback<> onLevelOnStart;  // a load begins
  engine::Callback<> onLevelStarted;  // a frame after onLevelStart
  engine::Callback<engine::SceneObject*> onLevelOnStartObj;  // after onLevelOnStart, with this object
  engine::Callback<engine::SceneObject*> onLevelStartedObj;  // after onLevelStarted, with this object

  void LoadLevel();
  void LoadLevelSO(LevelConfigSO* config);
  // The same load within this call, for tools and measurements: no frame waits, the old children
  // destroyed at once, the events raised in a row. The field values of an ApplyData still follow
  // one frame later, as they always do.
  void LoadLevelImmediate(LevelConfigSO* config);

  bool isLoading() const { return static_cast<bool>(currentLoadCoroutine); }
  // Every instance the last load placed, in placing order (destroyed ones read as missing).
  const std::vector<engine::Ref<engine::SceneObject>>& AllInstances() const { return allInstances; }
  // The instances placed for a template; empty when the last load placed none.
  std::vector<engine::Ref<engine::SceneObject>> InstancesOf(const engine::Template* prefab) const;

  // --- lookups and paths (public for their tests) ---
  // An empty name gives the first instance; otherwise the first whose name is exactly `name`.
  static engine::SceneObject* FindInstanceByName(const std::vector<engine::Ref<engine::SceneObject>>& instances,
                                                 const std::string& name);
  // Walking up from `t` (itself included) reaches `ancestor`.
  static bool IsChildOf(const engine::Transform& t, const engine::Transform& ancestor);
  // The names from just below `ancestor` down to `t`, joined by "/": empty for the ancestor itself,
  // none when it is not an ancestor.
  static std::optional<std::string> GetPathRelativeTo(const engine::Transform& t, const engine::Transform& ancestor);
  // Each segment matched against the direct children's names (the first match); an empty path
  // gives `root`.
  static engine::Transform* FindChildByPath(engine::Transform& root, const std::string& path);

  static void Bind(engine::TypeBuilder<RuntimeLevelLoader>& t);

 protected:
  void OnStart() override;

 private:
  void StartLoad(LevelConfigSO* config, bool immediate);
  engine::SceneObject& TargetParent();
  engine::Routine LoadLevelAsync(engine::Ref<LevelConfigSO> config, engine::Ref<engine::SceneObject> parent,
                                 bool immediate, uint64_t serial);
  void ClearChildren(engine::SceneObject& parent, bool immediate);
  // One item of each step; true when the item counts toward the batch.
  bool PlaceEntity(const LevelConfigSO::LevelEntity& entity, size_t index, engine::SceneObject& parent);
  bool CopyConfig(const LevelConfigSO::LevelEntity& entity);
  bool EnableInstance(const engine::Ref<engine::SceneObject>& instance);
  bool ApplyConfig(const LevelConfigSO::LevelEntity& entity);
  // The instance an entity's configuration goes to; nullptr when its template was not placed or
  // no instance has its name.
  engine::SceneObject* InstanceFor(const LevelConfigSO::LevelEntity& entity) const;
  PlacedTemplate* FindPlaced(const engine::Template* prefab);
  const PlacedTemplate* FindPlaced(const engine::Template* prefab) const;
  bool BatchDone(int count) const;

  // --- the configuration copy (runtime_level_loader_remap.cpp) ---
  ApplyDataConfig* RemapConfigReferences(const ApplyDataConfig* config, const engine::Template& prefab,
                                         engine::SceneObject& instance);
  engine::SceneObject* RemapGameObject(engine::SceneObject* object, const engine::Template& prefab,
                                       engine::SceneObject& instance) const;
  engine::Component* RemapComponent(engine::Component* component, const engine::Template& prefab,
                                    engine::SceneObject& instance) const;
  // A scene object or component redirected; nullptr for anything else or when nothing fits.
  engine::Object* RemapReference(engine::Object* target, const engine::Template& prefab,
                                 engine::SceneObject& instance) const;

  std::vector<PlacedTemplate> prefabToInstanceMap;  // in order of first placing
  std::vector<engine::Ref<engine::SceneObject>> allInstances;
  engine::RoutineHandle currentLoadCoroutine;
  uint64_t loadSerial_ = 0;  // numbers the loads, newest last
};

}  // namespace skate
