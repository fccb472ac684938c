#pragma once
// SAMPLE FACILITY. The least of a data-oriented entity world that the game's entity sample needs:
// entities as ids with typed components, copies of prefab entities, and a query by component. It is
// not the game's object model (scene objects and components are) and nothing of the race uses it.
//
// Components are plain copyable structs, one of each type per entity. Entities tagged Prefab are
// templates: queries skip them and Instantiate makes live copies without the tag.

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine::entities {

struct Entity {
  uint32_t index = 0;  // 0: no entity
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const Entity&, const Entity&) = default;
};

// Pose of an entity that has one.
struct LocalTransform {
  Vec3 position{0.0f};
  Quat rotation = math::kIdentity;
  float scale = 1.0f;
};

// Marks a template entity.
struct Prefab {};

class EntityManager {
 public:
  Entity CreateEntity();
  bool Exists(Entity e) const;
  void DestroyEntity(Entity e);
  // Live entities, prefabs included.
  size_t entityCount() const;

  // Adds the component, or replaces the one the entity has. Nothing for an entity that is gone.
  template <class T>
  void AddComponent(Entity e, T value = T{}) {
    if (Exists(e)) StoreOf<T>().items[e.index] = std::move(value);
  }
  template <class T>
  bool HasComponent(Entity e) const {
    const Store<T>* s = FindStore<T>();
    return s && s->items.count(e.index) > 0;
  }
  // nullptr when the entity lacks it. Valid until the next change of that component type.
  template <class T>
  T* GetComponent(Entity e) {
    Store<T>* s = FindStore<T>();
    if (!s) return nullptr;
    auto it = s->items.find(e.index);
    return it == s->items.end() ? nullptr : &it->second;
  }
  template <class T>
  void RemoveComponent(Entity e) {
    if (Store<T>* s = FindStore<T>()) s->items.erase(e.index);
  }
  // The entities (not prefabs) that have T, in creation order.
  template <class T>
  std::vector<Entity> EntitiesWith() const {
    std::vector<Entity> out;
    const Store<T>* s = FindStore<T>();
    if (!s) return out;
    for (const auto& [index, value] : s->items)
      if (!HasComponent<Prefab>(Entity{index})) out.push_back(Entity{index});
    return out;
  }

  // A new entity with copies of every component of `prefab` but the Prefab tag; no entity when
  // `prefab` is gone.
  Entity Instantiate(Entity prefab);

 private:
  struct StoreBase {
    virtual ~StoreBase() = default;
    virtual void Erase(uint32_t index) = 0;
    virtual void Copy(uint32_t from, uint32_t to) = 0;
  };
  template <class T>
  struct Store : StoreBase {
    std::map<uint32_t, T> items;  // ordered: queries list entities in creation order
    void Erase(uint32_t index) override { items.erase(index); }
    void Copy(uint32_t from, uint32_t to) override {
      auto it = items.find(from);
      if (it != items.end()) items[to] = it->second;
    }
  };

  template <class T>
  Store<T>& StoreOf() {
    std::unique_ptr<StoreBase>& slot = stores_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Store<T>>();
    return static_cast<Store<T>&>(*slot);
  }
  template <class T>
  Store<T>* FindStore() const {
    auto it = stores_.find(std::type_index(typeid(T)));
    return it == stores_.end() ? nullptr : static_cast<Store<T>*>(it->second.get());
  }

  std::vector<bool> alive_{false};  // by index; entity indexes are never reused
  size_t count_ = 0;
  std::unordered_map<std::type_index, std::unique_ptr<StoreBase>> stores_;
};

}  // namespace engine::entities
