/*
 * Keeps switched-off copies of templates and hands them out on request. Two tables carry the
 * state: one maps a template id to its queue of waiting copies, the other maps a copy id to its
 * template and to whether it is waiting. A spawn takes from the front of a queue and a return
 * pushes to the back, each updating the second table as well. Queues are made only in OnCreate, so
 * it has to run before the first spawn.
 */
#include "game/foundation/pool/pool_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/pool/i_pool_init.h"

void PoolManager::OnCreate() {
  for (const Pool& pool : pools) {
    if (!pool.prefab) continue;
    const engine::InstanceId prefabId = pool.prefab->instanceId();
    IdleQueue queue;
    // A size of 0 or less still leaves an empty queue registered, so spawns of that template work
    // and make their copies on demand.
    for (int i = 0; i < pool.size; ++i) {
      engine::SceneObject& copy = world().Instantiate(*pool.prefab);
      copy.SetActive(false);
      queue.push_back(copy);
      // Recorded as idle from the start, so a Despawn of a copy that was never handed out is
      // ignored, not queued twice.
      Track(copy, prefabId, true);
    }
    // A template listed twice keeps the later queue; the earlier copies are no longer waiting in
    // any queue, so a return puts them into this one.
    if (auto old = poolDictionary.find(prefabId); old != poolDictionary.end())
      for (const auto& stale : old->second)
        if (stale) instanceToPrefab[stale->instanceId()].idle = false;
    poolDictionary[prefabId] = std::move(queue);
  }
}

engine::SceneObject* PoolManager::Spawn_Hit(engine::SceneObject* parent, const engine::Vec3& position,
                                            const engine::Quat& rotation, const engine::Vec3& scale,
                                            engine::ValueArray args) {
  if (pools.empty() || !pools[0].prefab) {
    engine::Log::Warning("Prefab Hit not assigned in PoolManager pools list.", this);
    return nullptr;
  }
  return Spawn(pools[0].prefab.get(), parent, position, rotation, scale, args);
}

engine::SceneObject* PoolManager::Spawn_GroundFromHigh(engine::SceneObject* parent, const engine::Vec3& position,
                                                       const engine::Quat& rotation, const engine::Vec3& scale,
                                                       engine::ValueArray args) {
  if (pools.size() < 2 || !pools[1].prefab) {
    engine::Log::Warning("Prefab GroundFromHigh not assigned in PoolManager pools list.", this);
    return nullptr;
  }
  return Spawn(pools[1].prefab.get(), parent, position, rotation, scale, args);
}

engine::SceneObject* PoolManager::Spawn(const engine::Template* prefab, engine::SceneObject* parent,
                                        const engine::Vec3& position, const engine::Quat& rotation,
                                        const engine::Vec3& scale, const engine::ValueArray& args) {
  // A null template and one without a queue both give end(), so a single branch refuses the two.
  auto queue = prefab ? poolDictionary.find(prefab->instanceId()) : poolDictionary.end();
  if (queue == poolDictionary.end()) {
    engine::Log::Warning("Pool for prefab " + (prefab ? prefab->name() : std::string("null")) + " does not exist!",
                         this);
    return nullptr;
  }

  engine::SceneObject* copy = TakeIdle(queue->second);
  if (!copy) copy = &world().Instantiate(*prefab);
  // Overwrites the record of a reused copy or adds one for a new copy; clearing the idle mark is
  // what lets a later Despawn accept it.
  Track(*copy, prefab->instanceId(), false);
  engine::Ref<engine::SceneObject> alive(copy);

  copy->SetActive(false);
  // The layer is read before Init runs, so a SetLayer call inside Init cannot change the parent
  // for this spawn. A missing canvas or parent leaves the copy under the parent it already has.
  if (IPoolInit* init = copy->GetComponent<IPoolInit>()) {
    switch (init->Layer()) {
      case DisplayLayer::UI_Back:
        if (backCanvas) copy->SetParent(&backCanvas->sceneObject(), false);
        break;
      case DisplayLayer::UI_Front:
        if (frontCanvas) copy->SetParent(&frontCanvas->sceneObject(), false);
        break;
      case DisplayLayer::MainObject:
        if (parent) copy->SetParent(parent, false);
        break;
      default: break;
    }
    try {
      init->Init(args);
    } catch (const std::exception& e) {
      // One pooled object's faulty set-up must not cost the spawner its object.
      engine::Log::Error("Pooled object " + copy->name() + " failed to initialise: " + e.what(), this);
    }
    // Init can destroy its own copy; the reference then reads as null and the raw pointer must not
    // be used any more.
    if (!alive) return nullptr;
  } else if (parent) {
    copy->SetParent(parent, false);
  }

  engine::Transform& t = copy->transform();
  t.setPosition(position);
  t.setRotation(rotation);
  t.setLocalScale(scale);
  // Comes last, so code that runs on activation finds the copy already parented and placed.
  copy->SetActive(true);
  return alive.get();
}

void PoolManager::Despawn(engine::SceneObject* obj) {
  if (!obj) return;
  auto tracked = instanceToPrefab.find(obj->instanceId());
  if (tracked == instanceToPrefab.end()) {
    world().Destroy(obj);
    return;
  }
  if (tracked->second.idle) {
    engine::Log::Warning("Object " + obj->name() + " is already back in its pool; the second return is ignored.", this);
    return;
  }
  if (obj->isDestroyPending()) {
    // On its way out already: it must not be handed out again.
    instanceToPrefab.erase(tracked);
    return;
  }

  obj->SetActive(false);
  obj->SetParent(&sceneObject(), false);

  const engine::InstanceId prefabId = tracked->second.prefab;
  auto queue = poolDictionary.find(prefabId);
  const Pool* pool = FirstPoolOf(prefabId);
  if (queue != poolDictionary.end() && pool) {
    IdleQueue& idle = queue->second;
    // The clean-up scan runs only when the queue looks full. With maxSize 50 and 50 entries, 3 of
    // them destroyed, the queue shrinks to 47 and this copy becomes number 48; if all 50 are
    // alive, this copy is destroyed below.
    if (static_cast<int>(idle.size()) >= pool->maxSize) DropDestroyed(idle);
    if (static_cast<int>(idle.size()) < pool->maxSize) {
      idle.push_back(obj);
      tracked->second.idle = true;
      return;
    }
  }
  instanceToPrefab.erase(tracked);
  world().Destroy(obj);
}

int PoolManager::IdleCount(const engine::Template& prefab) const {
  auto queue = poolDictionary.find(prefab.instanceId());
  if (queue == poolDictionary.end()) return 0;
  return static_cast<int>(std::count_if(queue->second.begin(), queue->second.end(),
                                        [](const engine::Ref<engine::SceneObject>& c) { return c != nullptr; }));
}

// An entry whose object is gone has no id left to look up, so its record waits for
// ForgetDestroyed; one that is only marked for destruction still has an id and loses its record
// here.
engine::SceneObject* PoolManager::TakeIdle(IdleQueue& queue) {
  while (!queue.empty()) {
    engine::SceneObject* copy = queue.front().get();
    queue.pop_front();
    if (!copy) continue;  // destroyed while it waited (with its parent, say)
    if (copy->isDestroyPending()) {
      instanceToPrefab.erase(copy->instanceId());
      continue;
    }
    return copy;
  }
  return nullptr;
}

void PoolManager::Track(engine::SceneObject& copy, engine::InstanceId prefab, bool idle) {
  instanceToPrefab[copy.instanceId()] = Copy{copy, prefab, idle};
  // At 64 records the first sweep runs; if 50 survive, the next one comes at 100, and if 20
  // survive, at 64 again.
  if (instanceToPrefab.size() >= sweepAt_) ForgetDestroyed();
}

const PoolManager::Pool* PoolManager::FirstPoolOf(engine::InstanceId prefab) const {
  // When a template is listed first with maxSize 50 and again with maxSize 20, the limit is 50,
  // although the queue in use was built by the second entry.
  for (const Pool& pool : pools)
    if (pool.prefab && pool.prefab->instanceId() == prefab) return &pool;
  return nullptr;
}

void PoolManager::ForgetDestroyed() {
  std::erase_if(instanceToPrefab, [](const auto& entry) { return entry.second.object == nullptr; });
  // Sweeping again only once the map has doubled keeps the cost per spawn constant.
  sweepAt_ = std::max(kFirstSweep, instanceToPrefab.size() * 2);
}

void PoolManager::DropDestroyed(IdleQueue& queue) {
  std::erase_if(queue, [this](const engine::Ref<engine::SceneObject>& c) {
    if (!c) return true;
    if (!c->isDestroyPending()) return false;
    instanceToPrefab.erase(c->instanceId());
    return true;
  });
}

void PoolManager::Pool::Bind(engine::TypeBuilder<Pool>& t) {
  t.Field("prefab", &Pool::prefab);
  t.Field("size", &Pool::size);
  t.Field("maxSize", &Pool::maxSize);
}

void PoolManager::Bind(engine::TypeBuilder<PoolManager>& t) {
  t.Field("pools", &PoolManager::pools);
  t.Field("backCanvas", &PoolManager::backCanvas);
  t.Field("frontCanvas", &PoolManager::frontCanvas);
  // The argument names follow the parameter order of the methods. Spawn and IdleCount are not
  // registered.
  t.Method("Spawn_Hit", &PoolManager::Spawn_Hit, {"parent", "position", "rotation", "scale", "args"});
  t.Method("Spawn_GroundFromHigh", &PoolManager::Spawn_GroundFromHigh,
           {"parent", "position", "rotation", "scale", "args"});
  t.Method("Despawn", &PoolManager::Despawn, {"obj"});
}

SKATE_REGISTER_TYPE_NAMED(PoolManager::Pool, "PoolManager::Pool")
SKATE_REGISTER_TYPE(PoolManager)
