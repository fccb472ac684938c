#pragma once
// SAMPLE FACILITY (see entity_manager.h). The entity world of a running World: its entities and the
// systems that work on them. It is made on first use, with one instance of every registered system
// type (in registration order), and from then on updated once a frame after the behaviours' updates.
//
//   class Spinner : public engine::entities::EntitySystem { void OnUpdate(EntityWorld& w) override; };
//   static const engine::entities::SystemRegistration<Spinner> kSpinner;   // in its .cpp

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/entities/entity_manager.h"

namespace engine::entities {

class EntityWorld;

class EntitySystem {
 public:
  virtual ~EntitySystem() = default;
  virtual void OnCreate(EntityWorld&) {}
  virtual void OnUpdate(EntityWorld& world) = 0;
};

class EntityWorld : public WorldExtension {
 public:
  // The world's entity world, made (with its systems, and its per-frame update) on first use.
  static EntityWorld& Of(World& world);

  EntityManager& entityManager() { return entities_; }
  // Every system's OnUpdate, in order; a failure is logged and the next system runs.
  void Update();
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Registers a system type for every entity world made from now on.
  static void RegisterSystemType(std::function<std::unique_ptr<EntitySystem>()> make);

 private:
  bool started_ = false;
  EntityManager entities_;
  std::vector<std::unique_ptr<EntitySystem>> systems_;
};

template <class T>
struct SystemRegistration {
  SystemRegistration() {
    EntityWorld::RegisterSystemType([] { return std::unique_ptr<EntitySystem>(std::make_unique<T>()); });
  }
};

}  // namespace engine::entities
