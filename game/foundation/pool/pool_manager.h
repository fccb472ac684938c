#pragma once
// Pools of inactive copies of template objects, so that short-lived effects are reused instead of
// made and destroyed during play. Each listed pool is filled in advance when the manager is created;
// a spawn takes the oldest idle copy (or makes one when none is left), lets its IPoolInit choose the
// parent and take the arguments while it is still inactive, places it and switches it on. A returned
// copy goes back under the manager, switched off, while its pool keeps fewer than maxSize idle copies;
// otherwise it is destroyed.
//
// Pools and copies are keyed by instance id. Copies destroyed elsewhere (with their parent, say) are
// forgotten; a copy returned while it is already idle is left alone with a warning, so that it cannot
// sit in its queue twice. The position of a pool in `pools` matters: Spawn_Hit uses the first pool,
// Spawn_GroundFromHigh the second.

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class PoolManager : public engine::Behaviour {
  SKATE_TYPE(PoolManager, engine::Behaviour)

 public:
  struct Pool : engine::Record {
    SKATE_TYPE(Pool, engine::Record)

    engine::Ref<engine::Template> prefab;
    int size = 10;     // copies made in advance
    int maxSize = 50;  // most idle copies kept

    static void Bind(engine::TypeBuilder<Pool>& t);
  };

  std::vector<Pool> pools;
  engine::Ref<engine::Transform> backCanvas;   // parent of copies on the UI_Back layer
  engine::Ref<engine::Transform> frontCanvas;  // parent of copies on the UI_Front layer

  // Spawn requests of the kit's spawners, carried here by the node adapters. Each returns the copy,
  // or nullptr (with a warning) when its pool is missing.
  engine::SceneObject* Spawn_Hit(engine::SceneObject* parent, const engine::Vec3& position,
                                 const engine::Quat& rotation, const engine::Vec3& scale, engine::ValueArray args);
  engine::SceneObject* Spawn_GroundFromHigh(engine::SceneObject* parent, const engine::Vec3& position,
                                            const engine::Quat& rotation, const engine::Vec3& scale,
                                            engine::ValueArray args);
  // Returns a copy to its pool; destroys objects the pool did not make. Nothing for nullptr.
  void Despawn(engine::SceneObject* obj);

  // Idle copies of the template waiting in its pool (0 when it has none).
  int IdleCount(const engine::Template& prefab) const;

  static void Bind(engine::TypeBuilder<PoolManager>& t);

 protected:
  // Prewarm: fills the listed pools.
  void OnCreate() override;

  engine::SceneObject* Spawn(const engine::Template* prefab, engine::SceneObject* parent, const engine::Vec3& position,
                             const engine::Quat& rotation, const engine::Vec3& scale, const engine::ValueArray& args);

 private:
  using IdleQueue = std::deque<engine::Ref<engine::SceneObject>>;
  struct Copy {
    engine::Ref<engine::SceneObject> object;
    engine::InstanceId prefab = 0;
    bool idle = false;  // waiting in its template's queue
  };

  engine::SceneObject* TakeIdle(IdleQueue& queue);
  void Track(engine::SceneObject& copy, engine::InstanceId prefab, bool idle);
  // The first pool listing that template (its maxSize applies); none when no pool lists it any more.
  const Pool* FirstPoolOf(engine::InstanceId prefab) const;
  // Drops the records of copies that have been destroyed.
  void ForgetDestroyed();
  // Drops destroyed copies from a queue, so that it counts only copies that can be handed out.
  void DropDestroyed(IdleQueue& queue);

  std::unordered_map<engine::InstanceId, IdleQueue> poolDictionary;  // template id -> idle copies, oldest first
  std::unordered_map<engine::InstanceId, Copy> instanceToPrefab;     // copy id -> its template
  size_t sweepAt_ = kFirstSweep;  // map size at which destroyed copies are next dropped
  static constexpr size_t kFirstSweep = 64;
};
